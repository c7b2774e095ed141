"""The reward screens of the lobby: the daily reward and the free-gem ladder (states of
"SubCanvas"), and the reward panel every gift opens (its own template file, since level
scenes open it too).

    python3 scripts/make_menu_scene.py         # the lobby's states
    python3 scripts/menu_panels/rewards.py     # assets/templates/RewardPanel.json

Buttons by object path:
    SubCanvas/DailyRewardState/Panel/ClaimButton, .../CloseButton
    SubCanvas/FreeGemState/Panel/WatchButton, .../GiftButton, .../CloseButton
    RewardPanel/Views/Opened/Panel/ClaimButton, .../WatchAdButton
"""
import json
import os
import sys

# By reward slot: 0 gems, 1..5 the boosts by kind, 6 unlimited energy, 7 coins.
ITEM_ICONS = ["💎", "👟", "⚡", "💰", "🎩", "🍬", "💖", "🪙"]
SLOT_NAMES = ["Gems", "MoveSpeed", "WorkSpeed", "DoubleCoin", "Magic", "Candy", "Energy", "Coins"]
GOLD = [1, 0.78, 0.25, 1]
SOFT = [1, 0.97, 0.88, 1]


def icon_button(lib, name, caption, emoji, method, target, pos, size, color, font=28, extra=None):
    comps = [lib.rt([0.5, 0], [0.5, 0], [0.5, 0.5], pos, size), lib.image("roundrect", color, True),
             lib.button(method, target)]
    w = size[0]
    return lib.obj(name, comps + (extra or []), [
        lib.icon("Icon", emoji, (-w / 2 + 40, 0), 46),
        lib.obj("Label", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (24, 0), (w - 70, size[1])),
                          lib.text(caption, font, lib.WHITE, True)]),
    ])


def reward_slot(lib, name, slot):
    base = "RewardPanel/Views/Opened/Panel/Row0/" + name
    return lib.obj(name, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (136, 136)),
                          lib.image("roundrect", SOFT),
                          {"type": "RewardElement", "rewardAmount": base + "/Amount"}], [
        lib.icon("Icon", ITEM_ICONS[slot], (0, 18), 70),
        lib.label("Amount", "x0", 28, (0, -44), (136, 40), lib.INK, True),
        lib.obj("Shine", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (136, 136)),
                          lib.image("roundrect", [1, 1, 1, 0])]),
        lib.label("Plus", "+", 40, (-75, 0), (30, 50), [0.93, 0.45, 0.2, 1], True),
    ], active=False)


def reward_panel(lib):
    root = "RewardPanel"
    opened = root + "/Views/Opened"
    p = opened + "/Panel"
    slots = [reward_slot(lib, SLOT_NAMES[i], i) for i in range(8)]
    panel = lib.obj("Panel", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -10), (700, 520)),
                              lib.image("roundrect", lib.CREAM, True)], [
        lib.obj("Banner", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -8), (460, 80)), lib.image("roundrect", GOLD)],
                [lib.label("Title", "You got", 38, (0, 0), (440, 64), lib.WHITE, True)]),
        lib.obj("Row0", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 92), (660, 140))], slots),
        lib.obj("Row1", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -58), (660, 140))]),
        icon_button(lib, "WatchAdButton", "Double it", "🎬", "RewardPanel.OnClickWatchAd", root, (-150, 62), (260, 80),
                    lib.BLUE, font=28),
        lib.pill_button("ClaimButton", "Claim", "RewardPanel.OnClickReceiveReward", root, (150, 62), (260, 80),
                        font=32),
    ])
    closed = lib.obj("Closed", [lib.stretch(), {"type": "ScreenState", "appearDuration": 0, "disappearDuration": 0.2},
                                lib.anim()], [
        lib.obj("Box", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 30), (260, 260)), lib.image("🎁"),
                        {"type": "SkeletonAnimation", "skin": "2",
                         "states": [{"name": "Idle", "length": 1, "loop": True}, {"name": "Open", "length": 0.5}]}]),
        lib.label("Caption", "Opening your gift...", 30, (0, -140), (600, 50), lib.WHITE, True),
    ])
    views = lib.obj("Views", [lib.stretch(), {"type": "ScreenStateMachine", "defaultState": "Closed"}], [
        closed,
        lib.obj("Opened", [lib.stretch(), {"type": "ScreenState", "appearDuration": 0.25, "disappearDuration": 0},
                           lib.anim()], [panel], active=False),
    ])
    comp = {"type": "RewardPanel", "adsName": "x2Lobby", "lootBox": root + "/Views/Closed/Box",
            "boxImage": root + "/Views/Closed/Box", "boxSprites": ["📦", "🎁"],
            "rewardContainers": [p + "/Row0", p + "/Row1"],
            "rewardElements": [p + "/Row0/" + n for n in SLOT_NAMES],
            "watchAdRewardBtn": p + "/WatchAdButton", "claimBtn": p + "/ClaimButton",
            "boxView": root + "/Views/Closed/Box", "views": root + "/Views", "title": p + "/Banner/Title",
            "boxOpenClip": "panel_open", "rewardClip": "reward", "slotWidth": 150}
    return lib.obj(root, [{"type": "Canvas", "sortingOrder": 40}, lib.stretch(), lib.image("rect", [0, 0, 0, 0.7], True),
                          comp, lib.anim()], [views])


def daily_card(lib, base, d):
    name = "Day%d" % (d + 1)
    path = base + "/Days/" + name
    big = d == 6
    width = 420 if big else 200
    if d < 4:
        x, y = -330 + 220 * d, 80
    else:
        x, y = -330 + 220 * (d - 4) + (110 if big else 0), -100
    slots = 5 if big else 3
    icons, texts = [], []
    children = [
        lib.obj("Highlight", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (width + 14, 174)),
                              lib.image("roundrect", GOLD)], active=False),
        lib.obj("Card", [lib.stretch(), lib.image("roundrect", SOFT)]),
        lib.label("DayText", "Day %d" % (d + 1), 24, (0, -22), (width - 10, 34), lib.INK, True, anchor=(0.5, 1)),
    ]
    step = (width - 20) / slots
    for i in range(slots):
        sx = -((width - 20) / 2) + step * (i + 0.5)
        children.append(lib.icon("Icon%d" % i, "🪙", (sx, 4), 48))
        children.append(lib.label("Text%d" % i, "", 22, (sx, -46), (step + 4, 30), lib.INK, True))
        icons.append(path + "/Icon%d" % i)
        texts.append(path + "/Text%d" % i)
    children.append(lib.obj("Tick", [lib.stretch(), lib.image("roundrect", [0.2, 0.6, 0.3, 0.45])],
                            [lib.icon("Mark", "✅", (width / 2 - 26, 52), 40)], active=False))
    comp = {"type": "DailyRewardElement", "index_": d, "slotStep": step, "dayText": path + "/DayText", "icons": icons, "texts": texts,
            "itemIcons": ITEM_ICONS, "tick": path + "/Tick", "highlight": path + "/Highlight"}
    return lib.obj(name, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (x, y), (width, 160)), comp], children)


def daily_reward(lib):
    name = "DailyRewardState"
    base = "SubCanvas/" + name
    p = base + "/Panel"
    children = [
        lib.label("Title", "Daily Rewards", 38, (0, -40), (600, 56), lib.INK, True, anchor=(0.5, 1)),
        lib.obj("Days", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 10), (900, 380))],
                [daily_card(lib, p, d) for d in range(7)]),
        lib.label("Note", "", 24, (0, 122), (800, 36), [0.3, 0.32, 0.4, 1], True, anchor=(0.5, 0)),
        lib.pill_button("ClaimButton", "Claim", "DailyRewardController.OnClickClaim", base, (0, 60), (280, 80),
                        font=32),
        lib.close_button(base, "DailyRewardController.OnClickClose"),
    ]
    comp = {"type": "DailyRewardController", "elements": [p + "/Days/Day%d" % (d + 1) for d in range(7)],
            "claimBtn": p + "/ClaimButton", "claimText": p + "/ClaimButton/Label", "note": p + "/Note",
            "openClip": "panel_open"}
    return lib.screen(name, comp, (940, 640), children, panel_pos=(0, -30))


RUNG_STEP = 160


def rung(lib, content, i):
    name = "Rung%d" % (i + 1)
    path = content + "/" + name
    comp = {"type": "AdRewardElement", "index_": i, "icon": path + "/Icon", "amount": path + "/Amount",
            "number": path + "/Number", "tick": path + "/Tick", "mask": path + "/Mask",
            "highlight": path + "/Highlight", "itemIcons": ITEM_ICONS}
    return lib.obj(name, [lib.rt([0, 0.5], [0, 0.5], [0.5, 0.5], (RUNG_STEP / 2 + RUNG_STEP * i, 24), (144, 170)),
                          comp], [
        lib.obj("Highlight", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (158, 184)), lib.image("roundrect", GOLD)],
                active=False),
        lib.obj("Card", [lib.stretch(), lib.image("roundrect", SOFT)]),
        lib.label("Number", str(i + 1), 22, (0, -18), (120, 30), [0.45, 0.47, 0.55, 1], True, anchor=(0.5, 1)),
        lib.icon("Icon", "💎", (0, 6), 60),
        lib.label("Amount", "", 28, (0, -52), (140, 40), lib.INK, True),
        lib.obj("Mask", [lib.stretch(), lib.image("roundrect", [0.2, 0.22, 0.28, 0.45])], active=False),
        lib.icon("Tick", "✅", (0, 6), 64, active=False),
    ])


def free_gem(lib):
    name = "FreeGemState"
    base = "SubCanvas/" + name
    p = base + "/Panel"
    view = p + "/Ladder"
    content = view + "/Content"
    width = RUNG_STEP * 20
    bar = lib.obj("Bar", [lib.rt([0, 0.5], [0, 0.5], [0, 0.5], (0, -86), (width, 22)),
                          lib.image("roundrect", [0.85, 0.82, 0.76, 1])], [
        lib.obj("Fill", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": [1, 0.74, 0.2, 1],
                                         "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}]),
        lib.obj("Marker", [lib.rt([0, 0.5], [0, 0.5], [0.5, 0.5], (0, 0), (48, 48)), lib.image("⭐")], active=False),
    ])
    ladder = lib.obj("Ladder", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 30), (900, 230)),
                                lib.image("roundrect", [1, 1, 1, 0.4], True), {"type": "RectMask"},
                                {"type": "ScrollView", "content": content, "viewport": view, "horizontal": True,
                                 "vertical": False}], [
        lib.obj("Content", [lib.rt([0, 0.5], [0, 0.5], [0, 0.5], (0, 0), (width, 230))],
                [rung(lib, content, i) for i in range(20)] + [bar]),
    ])
    children = [
        lib.label("Title", "Free Gems", 38, (0, -36), (500, 56), lib.INK, True, anchor=(0.5, 1)),
        lib.label("Count", "0/20", 30, (360, -40), (160, 44), [0.93, 0.45, 0.2, 1], True, anchor=(0.5, 1)),
        lib.label("CountDown", "", 22, (0, -86), (600, 32), [0.3, 0.32, 0.4, 1], True, anchor=(0.5, 1)),
        ladder,
        lib.label("Note", "", 22, (0, 136), (820, 32), [0.3, 0.32, 0.4, 1], False, anchor=(0.5, 0)),
        icon_button(lib, "WatchButton", "Watch video", "🎬", "FreeGemAdPanel.OnClickFreeGem", base, (170, 62),
                    (300, 80), lib.BLUE),
        icon_button(lib, "GiftButton", "Gift: 60 gems", "🎁", "FreeGemPack.OnClickClaim", p + "/GiftButton",
                    (-170, 62), (300, 80), lib.ORANGE, extra=[{"type": "FreeGemPack"}]),
        lib.close_button(base, "FreeGemAdPanel.OnClickClose"),
    ]
    comp = {"type": "FreeGemAdPanel", "elements": [content + "/Rung%d" % (i + 1) for i in range(20)],
            "watchBtn": p + "/WatchButton", "countText": p + "/Count", "progressBar": content + "/Bar/Fill",
            "marker": content + "/Bar/Marker", "countDownText": p + "/CountDown", "scroll": view, "note": p + "/Note"}
    return lib.screen(name, comp, (980, 600), children, panel_pos=(0, -40))


def build(lib):
    return {"states": [daily_reward(lib), free_gem(lib)], "templates": {}}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, os.path.dirname(here))
    import make_menu_scene as lib
    out = os.path.join(lib.ROOT, "assets", "templates", "RewardPanel.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    text = lib.dump_object(reward_panel(lib), 0) + "\n"
    assert json.loads(text) == reward_panel(lib)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(out, lib.ROOT))


if __name__ == "__main__":
    main()
