"""The upgrade screen (UpgradePanelState) and one tile layout per hotel.

The tiles are made from the hotel tables (assets/HotelsData): a tile for every room,
machine and ingredient that has an upgrade step; items without one (the counters) get
none. Prices, times and stats are not written here: the screen reads them from the
tables when it runs.
"""
import json
import os

TILE_W, TILE_H = 112, 122
GAP_X, GAP_Y = 118, 128
COLUMNS = 6

# The picture of an item, by a word of its name (first match).
PICTURES = [
    ("Suite", "👑"), ("Room", "🛏️"), ("Reception", "🛎️"), ("Cooler", "🚰"), ("Fountain", "🧃"), ("Grill", "🍢"),
    ("Coffee Pot", "☕"), ("Sauce Station", "🌶️"), ("Linen", "🧺"), ("Towel", "🧺"), ("Gate", "🎪"),
    ("Oven", "🍞"), ("Pizza", "🍕"), ("Souvenir Stall", "🛍️"), ("Gift", "🎁"), ("Taxi", "🚕"),
    ("Sandwich", "🥪"), ("Fireplace", "🔥"), ("Wood", "🪵"), ("Flower Garden", "🌷"), ("Flower Shelf", "🪴"),
    ("Float", "🛟"), ("Tea", "🫖"), ("Cocoa", "🍫"), ("Waffle Iron", "🧇"), ("Potting", "🪴"),
    ("Water", "💧"), ("Kebab", "🍢"), ("Coffee", "☕"), ("Hot Sauce", "🌶️"), ("Juice", "🍊"), ("Bread", "🥖"),
    ("Cheese", "🧀"), ("Tomato", "🍅"), ("Fee", "🎟️"), ("Souvenir", "🧸"), ("Fare", "💵"), ("Chocolate", "🍫"),
    ("Batter", "🧇"), ("Firewood", "🪵"), ("Bouquet", "💐"), ("Potted", "🌸"), ("Swim", "🛟"),
]
KIND = {"rooms": 0, "machines": 1, "ingredients": 2}
KIND_LOOK = {0: [1, 0.95, 0.85, 1], 1: [0.88, 0.93, 1, 1], 2: [0.9, 0.98, 0.88, 1]}


def picture(name):
    for word, emoji in PICTURES:
        if word in name:
            return emoji
    return "⭐"


def hotel_items(root, hotel):
    with open(os.path.join(root, "assets", "HotelsData", "Hotel%d.json" % hotel), encoding="utf-8") as f:
        table = json.load(f)
    items = []
    for kind in ("rooms", "machines", "ingredients"):
        for item in table.get(kind, []):
            if len(item.get("upgradePrices", [])) > 1:
                items.append((KIND[kind], item))
    return items


def tile(lib, layout, index, kind, item):
    name = "Tile_%d" % item["id"]
    path = "%s/Tiles/%s" % (layout, name)
    levels = len(item["upgradePrices"])
    col, row = index % COLUMNS, index // COLUMNS
    pos = (TILE_W / 2 + col * GAP_X, -TILE_H / 2 - row * GAP_Y)
    stars, marks = [], []
    for i in range(5):
        x = (i - (levels - 1) / 2) * 17
        stars.append(lib.icon("Star%d" % i, "circle", (x, -14), 12))
        marks.append(lib.icon("Level%d" % i, "⭐", (x, -14), 16, active=False))
    for s in stars:
        s["components"][1]["color"] = [0.7, 0.7, 0.74, 1]
    comp = {"type": "UpgradeElement", "id": item["id"], "idType": kind,
            "pendingPanel": path + "/Pending", "elementName": path + "/NamePlate/Name",
            "unlockText": path + "/UnlockText", "background": path + "/Box", "elementIcon": path + "/Icon",
            "upgradeBoxOff": "roundrect", "boxOn": KIND_LOOK[kind], "elementSprites": [picture(item["name"])] * levels,
            "upgradeStars": [path + "/Stars/Star%d" % i for i in range(5)],
            "upgradeLevels": [path + "/Stars/Level%d" % i for i in range(5)],
            "selection": path + "/Selection", "nameBackground": path + "/NamePlate", "recommmend": path + "/Recommend"}
    return lib.obj(name, [lib.rt([0, 1], [0, 1], [0.5, 0.5], pos, (TILE_W, TILE_H)), lib.image("rect", [0, 0, 0, 0], True),
                          lib.button("UpgradeElement.OnClick"), comp], [
        lib.obj("Selection", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (TILE_W + 10, TILE_H + 10)),
                              lib.image("roundrect", [1, 0.68, 0.15, 1])], active=False),
        lib.obj("Box", [lib.stretch(), lib.image("roundrect", KIND_LOOK[kind])]),
        lib.icon("Icon", picture(item["name"]), (0, 22), 58),
        lib.obj("Stars", [lib.stretch()], stars + marks),
        lib.obj("NamePlate", [lib.rt([0.5, 0], [0.5, 0], [0.5, 0], (0, 3), (TILE_W - 4, 36)), lib.image("roundrect", lib.DARK)],
                [lib.obj("Name", [lib.stretch(), lib.text(item["name"], 16, lib.WHITE, True)])]),
        lib.label("UnlockText", "", 15, (0, 20), (TILE_W - 6, 36), lib.INK, True, anchor=(0.5, 0)),
        lib.icon("Pending", "⏳", (40, 44), 30, active=False),
        lib.obj("Recommend", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (-40, 44), (34, 34)), lib.image("circle", lib.GREEN)],
                [lib.label("Arrow", "▲", 18, (0, 1), (30, 30), lib.WHITE, True)], active=False),
    ])


def layout(lib, root, hotel):
    name = "UpgradeLayout_%d" % hotel
    tiles = [tile(lib, name, i, kind, item) for i, (kind, item) in enumerate(hotel_items(root, hotel))]
    return lib.obj(name, [lib.stretch()], [lib.obj("Tiles", [lib.stretch()], tiles)])


def stat_row(lib, i):
    y = -118 - i * 84
    return lib.obj("Stat%d" % i, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, y), (440, 76)),
                                  lib.image("roundrect", [1, 1, 1, 0.9])], [
        lib.icon("Icon", "⏱️", (-186, 0), 46),
        lib.label("Label", "", 20, (-60, 18), (200, 30), lib.INK, True, align=3),
        lib.label("Current", "", 26, (84, 18), (90, 34), lib.INK, True, align=5),
        lib.label("Next", "", 26, (184, 18), (96, 34), lib.GREEN, True, align=3),
        lib.obj("Bar", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (30, -16), (340, 16)), lib.image("roundrect", [0.85, 0.85, 0.88, 1])], [
            lib.obj("Upgrade", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": [0.62, 0.88, 0.6, 1],
                                                "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}]),
            lib.obj("Current", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": [0.24, 0.62, 0.3, 1],
                                                "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}]),
        ]),
    ], active=False)


def tutorial(lib):
    return lib.obj("UpgradeTutorial", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (250, 70), (420, 60)),
                                        lib.image("roundrect", lib.DARK), {"type": "TimedDestroy", "lifetime": 4}], [
        lib.label("Text", "Upgrade this to do better in the next level!", 19, (12, 0), (380, 50), lib.WHITE, True),
        lib.icon("Hand", "👉", (-200, 0), 40),
    ])


def build(lib):
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    base = "SubCanvas/UpgradePanelState"
    p = base + "/Panel"
    d = p + "/Details"
    buy = d + "/BuyRow"
    fin = d + "/FinishRow"
    details = lib.obj("Details", [lib.rt([1, 1], [1, 1], [1, 1], (-20, -76), (470, 524)), lib.image("rect", [0.95, 0.92, 0.85, 1])], [
        lib.label("Name", "", 30, (0, -32), (440, 42), lib.INK, True, anchor=(0.5, 1)),
        lib.label("Level", "", 20, (0, -66), (440, 28), [0.35, 0.37, 0.45, 1], True, anchor=(0.5, 1)),
        stat_row(lib, 0), stat_row(lib, 1), stat_row(lib, 2),
        lib.label("Hint", "", 17, (0, -338), (450, 24), lib.RED, True, anchor=(0.5, 1)),
        lib.obj("BuyRow", [lib.rt([0.5, 0], [0.5, 0], [0.5, 0], (0, 12), (460, 120))], [
            lib.label("Duration", "", 20, (0, 100), (440, 28), lib.INK, True),
            lib.obj("UpgradeButton", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 30), (360, 84)),
                                      lib.image("roundrect", lib.GREEN, True), lib.button("UpgradePanelState.OnClickUpgrade", base)], [
                lib.label("Caption", "Upgrade", 20, (0, 24), (340, 28), lib.WHITE, True),
                lib.obj("Price", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -12), (340, 44))], [
                    lib.icon("CoinIcon", "🪙", (-120, 0), 36),
                    lib.label("Coins", "0", 30, (-44, 0), (110, 40), lib.WHITE, True, align=3),
                    lib.label("Plus", "+", 30, (28, 0), (30, 40), lib.WHITE, True),
                    lib.obj("Gem", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (100, 0), (120, 44))], [
                        lib.icon("Icon", "💎", (-36, 0), 34),
                        lib.label("Gems", "0", 30, (24, 0), (70, 40), lib.WHITE, True, align=3)]),
                ]),
            ]),
        ]),
        lib.obj("FinishRow", [lib.rt([0.5, 0], [0.5, 0], [0.5, 0], (0, 12), (460, 140))], [
            lib.label("Upgrading", "Upgrading…", 20, (-120, 124), (200, 28), lib.INK, True),
            lib.label("WaitTime", "", 24, (110, 124), (200, 30), lib.INK, True),
            lib.obj("WaitBar", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 98), (420, 18)), lib.image("roundrect", [0.85, 0.85, 0.88, 1])], [
                lib.obj("Fill", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": [1, 0.66, 0.2, 1],
                                                 "raycastTarget": False, "fillMethod": 1, "fillAmount": 1}])]),
            lib.obj("FinishButton", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (-70, 30), (270, 76)),
                                     lib.image("roundrect", lib.BLUE, True), lib.button("UpgradePanelState.OnClickFinish", base)], [
                lib.label("Caption", "Finish now", 24, (-30, 0), (160, 40), lib.WHITE, True),
                lib.icon("Icon", "💎", (66, 0), 34),
                lib.label("Gems", "0", 28, (112, 0), (60, 40), lib.WHITE, True, align=3)]),
            lib.obj("WatchAdButton", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (152, 30), (150, 76)),
                                      lib.image("roundrect", lib.ORANGE, True), lib.button("UpgradePanelState.OnClickWatchAd", base)], [
                lib.icon("Icon", "🎬", (-44, 0), 34),
                lib.label("Caption", "-30 min", 22, (18, 0), (100, 40), lib.WHITE, True)], active=False),
        ], active=False),
    ])
    children = [
        lib.label("Title", "Upgrades", 34, (30, -38), (300, 50), lib.INK, True, anchor=(0, 1), pivot=[0, 0.5], align=3),
        lib.label("Hotel", "", 24, (250, -40), (420, 40), [0.35, 0.37, 0.45, 1], True, anchor=(0, 1), pivot=[0, 0.5], align=3),
        lib.obj("Content", [lib.rt([0, 1], [0, 1], [0, 1], (24, -82), (COLUMNS * GAP_X, 4 * GAP_Y))]),
        details,
        lib.close_button(base, "UpgradePanelState.OnClickClose"),
    ]
    stat = lambda i, child: "%s/Stat%d/%s" % (d, i, child)
    rows = range(3)
    comp = {"type": "UpgradePanelState", "adsName": "upgradeTime", "hotelTittle": p + "/Hotel", "machineTittle": d + "/Name",
            "levelText": d + "/Level", "hintText": d + "/Hint", "waitTime": fin + "/WaitTime",
            "coinText": buy + "/UpgradeButton/Price/Coins", "gemText": buy + "/UpgradeButton/Price/Gem/Gems",
            "durationText": buy + "/Duration", "gemTextFinish": fin + "/FinishButton/Gems",
            "statPanels": ["%s/Stat%d" % (d, i) for i in rows], "statTexts": [stat(i, "Label") for i in rows],
            "icons": [stat(i, "Icon") for i in rows], "currentValueText": [stat(i, "Current") for i in rows],
            "upgradeValueText": [stat(i, "Next") for i in rows], "currentBar": [stat(i, "Bar/Current") for i in rows],
            "upgradeBar": [stat(i, "Bar/Upgrade") for i in rows],
            "keys": [0, 1, 2, 3, 4, 5, 6], "iconSprites": ["⏱️", "🪙", "📦", "⏳", "🛎️", "💰", "✅"],
            "upgradeBtnPanel": buy, "upgradeBtnFinishPanel": fin, "upgradeBtn": buy + "/UpgradeButton",
            "coinIcon": buy + "/UpgradeButton/Price/CoinIcon", "gemUpgradePanel": buy + "/UpgradeButton/Price/Gem",
            "plusIcon": buy + "/UpgradeButton/Price/Plus", "watchAdButton": fin + "/WatchAdButton",
            "waitBar": fin + "/WaitBar/Fill", "details": d,
            "noCoinPanelPrefab": "NoCoinPanel", "upgradeTutorialPrefab": "UpgradeTutorial",
            "upgradePanels": ["UpgradeLayout_1", "UpgradeLayout_2", "UpgradeLayout_3"], "contentHolder": p + "/Content",
            "captionTexts": [p + "/Title", buy + "/UpgradeButton/Caption", fin + "/Upgrading", fin + "/FinishButton/Caption",
                             fin + "/WatchAdButton/Caption"],
            "captionKeys": ["upgrade_title", "upgrade_button", "upgrade_in_progress", "upgrade_finish", "upgrade_video"],
            "openClip": "panel_open"}
    state = lib.screen("UpgradePanelState", comp, (1240, 624), children, panel_pos=(0, -36))
    # A panel this large would take a corner radius of a fifth of its height.
    state["children"][0]["components"][1]["sprite"] = "rect"
    templates = {"UpgradeLayout_%d" % h: layout(lib, root, h) for h in (1, 2, 3)}
    templates["UpgradeTutorial"] = tutorial(lib)
    return {"states": [state], "templates": templates}
