#!/usr/bin/env python3
"""Writes the ad pop-up templates (assets/templates/HouseVideoAd.json,
HouseInterstitialAd.json, HouseAdsIcon.json): full-screen video and picture ads over
everything, and the lobby's house-ad icon.

    python3 scripts/ads/make_ad_templates.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "assets", "templates")

WHITE = [1, 1, 1, 1]
RED = [0.86, 0.33, 0.3, 1]
GREEN = [0.3, 0.72, 0.36, 1]
CLEAR = [1, 1, 1, 0]


def rt(amin, amax=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    amax = amax if amax is not None else amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(l=0, b=0, r=0, t=0):
    # Offsets from the edges, as a centred stretch with a shifted centre.
    return rt([0, 0], [1, 1], (0.5, 0.5), ((l - r) / 2, (b - t) / 2), (-(l + r), -(b + t)))


def image(sprite, color=WHITE, raycast=False, **extra):
    d = {"type": "Image", "sprite": sprite, "color": list(color), "raycastTarget": raycast}
    d.update(extra)
    return d


def text(value, size, color=WHITE, bold=True):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": 4, "color": list(color), "bold": bold,
            "raycastTarget": False}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def plain_button():
    return {"type": "Button", "transition": 0}


def countdown():
    return obj("CountDown", [rt([1, 1], [1, 1], (0.5, 0.5), (-56, -56), (72, 72)), image("circle", [0, 0, 0, 0.55])], [
        obj("Ring", [stretch(), image("circle", WHITE, fillMethod=3, fillClockwise=True, fillAmount=1)]),
        obj("Hole", [stretch(8, 8, 8, 8), image("circle", [0.1, 0.1, 0.12, 1])]),
        obj("Seconds", [stretch(), text("10", 30)]),
    ])


def close_button():
    return obj("CloseButton", [rt([1, 1], [1, 1], (0.5, 0.5), (-56, -56), (72, 72)), image("circle", RED, True),
                               plain_button()], [obj("Label", [stretch(), text("✖", 30)])], active=False)


def ad_badge():
    return obj("AdBadge", [rt([0, 1], [0, 1], (0, 1), (24, -24), (64, 34)), image("roundrect", [1, 0.82, 0.25, 1])],
               [obj("Label", [stretch(), text("Ad", 20, [0.15, 0.15, 0.2, 1])])])


def video_ad():
    panel = {"type": "HouseVideoAds", "videoPlayer": "Video", "videoBtn": "Video", "closeBtn": "CloseButton",
             "installBtn": "InstallButton", "countDownText": "CountDown/Seconds", "countDownCircle": "CountDown/Ring"}
    return obj("HouseVideoAd", [{"type": "Canvas", "sortingOrder": 900}, panel], [
        obj("Dim", [stretch(), image("rect", [0.03, 0.03, 0.05, 0.96], True)]),
        obj("Video", [stretch(0, 0, 0, 0), image("rect", CLEAR, True), {"type": "MoviePicture"}, plain_button()]),
        ad_badge(),
        countdown(),
        close_button(),
        obj("InstallButton", [rt([0.5, 0], [0.5, 0], (0.5, 0.5), (0, 70), (300, 80)), image("roundrect", GREEN, True),
                              plain_button()], [obj("Label", [stretch(), text("Install", 32)])], active=False),
    ])


def interstitial_ad():
    panel = {"type": "HouseInterstitialAds", "adsImage": "Picture", "imageBtn": "Picture", "closeBtn": "CloseButton",
             "countDownText": "CountDown/Seconds", "countDownCircle": "CountDown/Ring"}
    return obj("HouseInterstitialAd", [{"type": "Canvas", "sortingOrder": 900}, panel], [
        obj("Dim", [stretch(), image("rect", [0.03, 0.03, 0.05, 0.92], True)]),
        obj("Picture", [stretch(40, 40, 40, 40), image("rect", CLEAR, True), {"type": "MoviePicture"}, plain_button()]),
        ad_badge(),
        countdown(),
        close_button(),
    ])


def icon():
    comp = {"type": "HouseAdsIcon", "adsImage": "Icon/Picture", "iconBtn": "Icon"}
    # Above the lobby (canvas 0), under its pop-ups (SubCanvas, 10).
    return obj("HouseAdsIcon", [{"type": "Canvas", "sortingOrder": 5}, comp], [
        obj("Icon", [rt([1, 0.5], [1, 0.5], (0.5, 0.5), (-80, 30), (104, 128)), image("roundrect", WHITE, True),
                     plain_button()], [
            obj("Picture", [rt([0.5, 1], [0.5, 1], (0.5, 1), (0, -8), (84, 84)), {"type": "MoviePicture"}]),
            obj("Label", [rt([0.5, 0], [0.5, 0], (0.5, 0), (0, 6), (104, 28)), text("Free game", 16, [0.16, 0.17, 0.22, 1])]),
        ]),
    ])


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, d in (("HouseVideoAd", video_ad()), ("HouseInterstitialAd", interstitial_ad()), ("HouseAdsIcon", icon())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            json.dump(d, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
