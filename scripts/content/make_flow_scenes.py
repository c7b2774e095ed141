#!/usr/bin/env python3
"""Writes the boot, splash and loading scenes (assets/scenes/Boot.json, Splash.json,
Loading.json). The art is shapes and emoji in the level scenes' palette; run this after
changing it and commit the scene files with the script."""
import json
import os
import sys

from scene_parts import CREAM, INK, WHITE, fill, image, obj, rect, text

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes")


def at(x, y, w, h, pivot=(0.5, 0.5)):
    """Pinned to the canvas centre, (x, y) from it."""
    return rect((0.5, 0.5), (0.5, 0.5), (x, y), (w, h), pivot)


def shape(name, sprite, color, x, y, w, h, children=None):
    return obj(name, at(x, y, w, h), image(sprite, color), children=children)


def emoji(name, glyph, x, y, size):
    return obj(name, at(x, y, size, size), image(glyph, WHITE))


def label(name, t, x, y, w, h, size, color=INK, bold=False, align=4):
    return obj(name, at(x, y, w, h), text(t, size, color, bold, align))


# ---- Boot ----

def boot():
    # Registration order matters: the scene flow first (the fetch may end at once and
    # load the splash), the remote values before the tables that read them.
    order = ["Scenes", "RemoteConfig", "HotelData", "LevelData", "BoostData", "PassHelper", "Data", "Events"]
    kinds = {"Scenes": "SceneController", "RemoteConfig": "RemoteConfigController", "HotelData": "HotelDataController",
             "LevelData": "LevelDataController", "BoostData": "BoostDataController",
             "PassHelper": "PassHelperController", "Data": "DataController", "Events": "EventManager"}
    children = []
    for name in order:
        c = {"type": kinds[name]}
        if name != "Events":
            c["keepAcrossScenes"] = True
        children.append({"name": name, "components": [c]})
        if name == "Events":
            children[-1]["components"].append({"type": "TutorialEventList"})
    return {"objects": [
        {"name": "MessageManager", "components": [{"type": "MessageManager"}]},
        {"name": "Controllers",
         "components": [{"type": "SingletonInitializer", "singletons": ["Controllers/" + n for n in order]}],
         "children": children},
        # The first frames, before the loading screen covers everything.
        obj("BootCanvas", {"type": "Canvas", "sortingOrder": 0},
            children=[obj("Backdrop", fill(), image("rect", [0.13, 0.2, 0.3, 1], True))]),
    ]}


# ---- Splash ----

def hotel_front():
    windows = []
    for row, y in enumerate((70, 0, -70)):
        for col, x in enumerate((-190, -110, 110, 190)):
            lit = (row + col) % 3 != 1
            windows.append(shape("Window%d%d" % (row, col), "roundrect",
                                 [1, 0.86, 0.45, 1] if lit else [0.55, 0.7, 0.85, 1], x, y, 52, 44))
    return obj("Hotel", at(0, -40, 520, 320), children=[
        shape("Shadow", "ellipse", [0.2, 0.35, 0.2, 0.35], 0, -168, 600, 40),
        shape("Body", "roundrect", [0.97, 0.88, 0.74, 1], 0, -10, 500, 280),
        shape("Roof", "roundrect", [0.78, 0.3, 0.27, 1], 0, 140, 540, 44),
        shape("Sign", "roundrect", [0.2, 0.27, 0.42, 1], 0, 190, 250, 62, children=[
            obj("Label", fill(), text("HOTEL", 38, [1, 0.86, 0.45, 1], True))]),
        *windows,
        shape("Door", "roundrect", [0.55, 0.34, 0.2, 1], 0, -95, 92, 110),
        shape("Awning", "roundrect", [0.86, 0.33, 0.3, 1], 0, -32, 150, 26),
        emoji("Bell", "🛎️", 0, -32, 30),
        emoji("FlowersLeft", "🌷", -60, -128, 34),
        emoji("FlowersRight", "🌷", 60, -128, 34),
    ])


def splash():
    sky = obj("Sky", fill(), image("rect", [0.53, 0.78, 0.95, 1], True))
    haze = obj("Haze", rect((0, 0), (1, 0), (0, 170), (0, 200), (0.5, 0)), image("rect", [0.72, 0.87, 0.97, 1]))
    ground = obj("Ground", rect((0, 0), (1, 0), (0, 0), (0, 190), (0.5, 0)), image("rect", [0.47, 0.73, 0.4, 1]))
    path = shape("Path", "roundrect", [0.93, 0.85, 0.68, 1], 0, -300, 180, 140)
    decor = [
        shape("SunGlow", "circle", [1, 0.98, 0.85, 0.55], 470, 240, 170, 170),
        shape("Sun", "circle", [1, 0.84, 0.3, 1], 470, 240, 110, 110),
        emoji("Cloud1", "☁️", -480, 250, 110),
        emoji("Cloud2", "☁️", -250, 290, 70),
        emoji("Cloud3", "☁️", 300, 300, 80),
        emoji("TreeLeft", "🌳", -380, -120, 150),
        emoji("TreeLeft2", "🌲", -500, -150, 120),
        emoji("TreeRight", "🌳", 380, -120, 150),
        emoji("PalmRight", "🌴", 510, -140, 130),
        emoji("Guest", "🚶", -250, -250, 70),
        emoji("Suitcase", "🧳", -195, -268, 44),
        emoji("Taxi", "🚕", 250, -255, 80),
    ]
    title = obj("Title", at(0, 292, 700, 110), children=[
        label("Shadow", "Hotel", 4, -4, 700, 110, 92, [0.2, 0.27, 0.42, 0.5], True),
        label("Text", "Hotel", 0, 0, 700, 110, 92, WHITE, True),
    ])
    subtitle = label("Subtitle", "Check them in, serve them well, send them home happy", 0, 222, 900, 40, 26,
                     [0.16, 0.24, 0.4, 1], True)
    play = obj("PlayButton", at(0, -280, 320, 96), image("roundrect", [0.3, 0.72, 0.36, 1], True),
               {"type": "Button", "clickActions": [{"method": "SceneLoader.OnClickSplashPlayBtn", "target": "SplashCanvas"}]},
               children=[obj("Label", fill(), text("Play ▶", 44, WHITE, True))])
    version = obj("Version", rect((1, 0), (1, 0), (-16, 12), (240, 32), (1, 0)),
                  text("Ver", 24, [1, 1, 1, 0.95], True, 5), {"type": "VersionText"})
    canvas = obj("SplashCanvas", {"type": "Canvas", "sortingOrder": 0},
                 {"type": "SceneLoader", "playButton": "SplashCanvas/PlayButton"},
                 children=[sky, haze, ground, path, *decor, hotel_front(), title, subtitle, play, version])
    return {"objects": [canvas]}


# ---- Loading ----

def loading():
    bar_w, bar_h = 600, 40
    tiles = []
    for i, (x, y, g) in enumerate([(-520, 250, "🛎️"), (-300, 300, "🔑"), (300, 300, "🧳"), (520, 250, "☕"),
                                   (-520, -250, "🛏️"), (-300, -300, "🌷"), (300, -300, "🍕"), (520, -250, "🚕")]):
        tiles.append(obj("Deco%d" % i, at(x, y, 64, 64), image(g, [1, 1, 1, 0.35])))
    bar = obj("Bar", at(0, -120, bar_w + 12, bar_h + 12), image("roundrect", [0.08, 0.12, 0.2, 1]), children=[
        obj("Mask", rect((0, 0.5), (0, 0.5), (6, 0), (bar_w, bar_h), (0, 0.5)), {"type": "RectMask"}, children=[
            obj("Fill", rect((0, 0.5), (0, 0.5), (0, 0), (bar_w, bar_h), (0, 0.5)),
                image("roundrect", [1, 0.78, 0.28, 1])),
        ]),
    ])
    screen = obj("LoadingCanvas", {"type": "Canvas", "sortingOrder": 100},
                 {"type": "CanvasGroup", "alpha": 0},
                 {"type": "LoadSceneController", "images": ["LoadingCanvas/Backdrop", "LoadingCanvas/Icon"],
                  "mask": "LoadingCanvas/Bar/Mask", "loadingText": "LoadingCanvas/Text",
                  "group": "LoadingCanvas"},
                 children=[
                     obj("Backdrop", fill(), image("rect", [0.13, 0.2, 0.3, 1], True)),
                     *tiles,
                     shape("IconGlow", "circle", [0.22, 0.32, 0.47, 1], 0, 80, 220, 220),
                     obj("Icon", at(0, 80, 150, 150), image("🏨", WHITE)),
                     bar,
                     label("Text", "Loading... 0%", 0, -180, 600, 44, 30, CREAM, True),
                     label("Tip", "Tip: tap the check-in line, then a free room", 0, -250, 1000, 40, 28,
                           [0.8, 0.85, 0.92, 1]),
                 ])
    return {"objects": [screen]}


def dump(value, indent=0):
    """Objects one key per line, components and small lists on one line each."""
    pad = " " * indent
    if isinstance(value, dict) and ("type" in value or all(not isinstance(v, (dict, list)) or
                                                            (isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v))
                                                            for v in value.values())):
        return json.dumps(value, ensure_ascii=False)
    if isinstance(value, dict):
        items = [pad + " " + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and any(isinstance(x, (dict, list)) for x in value):
        items = [pad + " " + dump(x, indent + 1) for x in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main():
    for name, scene in (("Boot", boot()), ("Splash", splash()), ("Loading", loading())):
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            f.write(dump(scene) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
