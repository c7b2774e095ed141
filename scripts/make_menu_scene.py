#!/usr/bin/env python3
"""Writes assets/scenes/Menu.json, the lobby scene, from the layout below.

The lobby is plain UI: rectangles, circles and emoji like the level screens. Each
hotel's map is a template ("World_1" ...) with its own colours and decorations and
its twenty level stops along a winding path. Run it after changing the layout:

    python3 scripts/make_menu_scene.py

The buttons a player (or the simulator) presses, by object path:
    LobbyCanvas/LobbyStates/LobbyState/PlayButton           play the next level
    LobbyCanvas/LobbyStates/LobbyState/HotelButton          hotel selection
    LobbyCanvas/LobbyStates/LobbyState/UpgradeButton        the upgrade screen
    LobbyCanvas/LobbyStates/LobbyState/SettingsButton       the settings screen
    LobbyCanvas/LobbyStates/LobbyState/SideColumn/FreeGemButton, RewardsButton, EventsButton
    CurrencyCanvas/CurrencyBar/EnergyPanel/PlusButton       refill panel
    SubCanvas/PlayPanelState/Panel/PlayButton, CloseButton, Boosts/MoveSpeed|WorkSpeed|DoubleCoin
    SubCanvas/RefillEnergyState/Panel/GemButton, AdButton, CloseButton
    SubCanvas/SelectHotelState/Panel/Hotels/Hotel1..Hotel3, SubCanvas/SelectHotelState/Panel/CloseButton
    SubCanvas/NewHotelState/Panel/ContinueButton, SubCanvas/ComingSoonState/Panel/OkButton
    SubCanvas/<UpgradePanelState|SettingState|FreeGemState|EventState|DailyRewardState>/Panel/CloseButton
    World_<hotel>/Levels/Level<n>                           a stop of the map (the next one plays)
"""
import importlib.util
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")

WHITE = [1, 1, 1, 1]
INK = [0.16, 0.17, 0.22, 1]
CREAM = [0.98, 0.96, 0.91, 1]
GREEN = [0.3, 0.72, 0.36, 1]
RED = [0.86, 0.33, 0.3, 1]
BLUE = [0.3, 0.55, 0.92, 1]
ORANGE = [0.98, 0.6, 0.22, 1]
DARK = [0.12, 0.14, 0.2, 0.82]
DIM = [0, 0, 0, 0.55]


def rt(amin, amax=None, pivot=None, pos=(0, 0), size=(100, 100)):
    amax = amax if amax is not None else amin
    pivot = pivot if pivot is not None else [0.5, 0.5]
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=0):
    return rt([0, 0], [1, 1], [0.5, 0.5], (0, 0), (-2 * inset, -2 * inset))


def image(sprite, color=WHITE, raycast=False):
    return {"type": "Image", "sprite": sprite, "color": list(color), "raycastTarget": raycast}


def text(value, size, color=INK, bold=False, align=4):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color), "bold": bold,
            "raycastTarget": False}


def button(method, target=None, argument=None):
    action = {"method": method}
    if target:
        action["target"] = target
    if argument is not None:
        action["argument"] = str(argument)
    return {"type": "Button", "clickActions": [action]}


def anim():
    return {"type": "Animator", "states": [{"name": "Appear", "length": 0.25}, {"name": "Disappear", "length": 0.25}]}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, size, pos=(0, 0), box=(200, 40), color=INK, bold=False, anchor=(0.5, 0.5), align=4,
          pivot=None):
    return obj(name, [rt(anchor, anchor, pivot or [0.5, 0.5], pos, box), text(value, size, color, bold, align)])


def icon(name, sprite, pos=(0, 0), size=56, anchor=(0.5, 0.5), active=True):
    return obj(name, [rt(anchor, anchor, [0.5, 0.5], pos, (size, size)), image(sprite)], active=active)


def fill_label(value, size, color=WHITE, bold=True):
    return obj("Label", [stretch(), text(value, size, color, bold)])


def pill_button(name, caption, method, target, pos, size=(260, 72), color=GREEN, anchor=(0.5, 0), font=28,
                argument=None, active=True, extra=None):
    comps = [rt(anchor, anchor, [0.5, 0.5], pos, size), image("roundrect", color, True),
             button(method, target, argument)]
    return obj(name, comps + (extra or []), [fill_label(caption, font)], active=active)


def close_button(target, method):
    return obj("CloseButton", [rt([1, 1], [1, 1], [0.5, 0.5], (-14, -14), (64, 64)), image("circle", RED, True),
                               button(method, target)], [fill_label("✖", 28)])


def screen(name, component, panel_size, panel_children, panel_color=CREAM, dim=DIM, panel_pos=(0, -30)):
    panel = obj("Panel", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], panel_pos, panel_size),
                          image("roundrect", panel_color, True)], panel_children)
    comps = [stretch(), image("rect", dim, True)]
    if component:
        comps.append(component)
    comps.append(anim())
    return obj(name, comps, [panel], active=False)


# ---- the currency bar ----

def currency_bar():
    base = "CurrencyCanvas/CurrencyBar"

    def panel(name, pos, width, icon_sprite, children):
        return obj(name, [rt([1, 1], [1, 1], [0.5, 0.5], pos, (width, 60)), image("roundrect", DARK)],
                   [icon("Icon", icon_sprite, (-width / 2 + 32, 0), 52)] + children, active=False)

    coin = panel("CoinPanel", (-600, -42), 200, "🪙",
                 [label("Count", "0", 28, (18, 0), (130, 44), WHITE, True, align=5)])
    gem = panel("GemPanel", (-394, -42), 180, "💎",
                [label("Count", "0", 28, (16, 0), (110, 44), WHITE, True, align=5)])
    energy = obj("EnergyPanel", [rt([1, 1], [1, 1], [0.5, 0.5], (-150, -42), (256, 60)), image("roundrect", DARK)], [
        obj("Heart", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (-98, 0), (60, 60)), image("❤️")],
            [label("Count", "5", 26, (0, 2), (60, 40), WHITE, True)]),
        icon("Unlimited", "♾️", (-60, 20), 30, active=False),
        label("CountDown", "MAX", 26, (10, 0), (120, 44), WHITE, True),
        obj("PlusButton", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (98, 0), (52, 52)), image("circle", GREEN, True),
                           button("CurrencyState.OnClickBuyEnergy", base)], [fill_label("+", 34)], active=False),
    ], active=False)
    fly = obj("FlyLayer", [stretch()])
    bar = {"type": "CurrencyState", "buyEnergyBtn": base + "/EnergyPanel/PlusButton", "coinProp": "CoinProp",
           "gemProp": "GemProp", "heartProp": "HeartProp", "heartUnlimitedProp": "UnlimitedProp",
           "coinAddEffect": "AddEffect", "gemPanel": base + "/GemPanel", "coinPanel": base + "/CoinPanel",
           "energyPanel": base + "/EnergyPanel", "heartCount": base + "/EnergyPanel/Heart/Count",
           "heartCountDown": base + "/EnergyPanel/CountDown", "coinCount": base + "/CoinPanel/Count",
           "gemCount": base + "/GemPanel/Count", "unlimitedHeartIcon": base + "/EnergyPanel/Unlimited",
           "coinIcon": base + "/CoinPanel/Icon", "heartIcon": base + "/EnergyPanel/Heart",
           "gemIcon": base + "/GemPanel/Icon", "flyLayer": base + "/FlyLayer", "increaseResourceClip": "coin",
           "rewardClip": "reward", "lobbyState": "LobbyCanvas/LobbyStates/LobbyState"}
    return obj("CurrencyCanvas", [{"type": "Canvas", "sortingOrder": 20}],
               [obj("CurrencyBar", [stretch(), bar], [coin, gem, energy, fly])])


# ---- the lobby ----

def side_button(name, emoji, caption, method, y, active=True):
    target = "LobbyCanvas/LobbyStates/LobbyState"
    return obj(name, [rt([0.5, 1], [0.5, 1], [0.5, 1], (0, y), (112, 104)), image("roundrect", [1, 1, 1, 0.92], True),
                      button(method, target)],
               [icon("Icon", emoji, (0, 12), 54), label("Caption", caption, 17, (0, -34), (110, 28), INK, True)],
               active=active)


def lobby():
    base = "LobbyCanvas/LobbyStates/LobbyState"
    play = obj("PlayButton", [rt([0.5, 0], [0.5, 0], [0.5, 0], (0, 22), (300, 104)), image("roundrect", GREEN, True),
                              button("OpenPlayPanel.OnClickPlay"), {"type": "OpenPlayPanel"}], [
        label("Caption", "▶  PLAY LEVEL", 24, (0, 26), (280, 34), WHITE, True),
        label("LevelText", "1", 44, (0, -16), (280, 56), WHITE, True),
    ])
    progress = obj("ProgressBox", [rt([1, 0], [1, 0], [1, 0], (-24, 22), (290, 104)), image("roundrect", [1, 1, 1, 0.92])], [
        icon("Box", "📦", (-100, 4), 72),
        label("Caption", "Gift every 5 levels", 18, (38, 30), (200, 26), INK, True),
        obj("Bar", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (38, -4), (190, 26)), image("roundrect", [0.85, 0.82, 0.76, 1])],
            [obj("Fill", [stretch(), {"type": "Image", "sprite": "roundrect", "color": [1, 0.74, 0.2, 1],
                                      "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}])]),
        label("ProgressNumber", "0/10", 22, (38, -34), (190, 28), INK, True),
    ])
    column = obj("SideColumn", [rt([0, 0.5], [0, 0.5], [0.5, 0.5], (78, 10), (120, 360))], [
        side_button("FreeGemButton", "💎", "Free Gems", "LobbyState.OnClickFreeGem", 0),
        side_button("RewardsButton", "🎁", "Rewards", "LobbyState.OnClickRewards", -120),
        side_button("EventsButton", "🏆", "Events", "LobbyState.OnClickEvents", -240),
    ])
    arrows = [
        obj("SideBg", [rt([0, 0.5], [0, 0.5], [0.5, 0.5], (78, 10), (132, 420)), image("roundrect", [0, 0, 0, 0.12])],
            active=False),
        label("SideArrowUp", "▲", 20, (78, 232), (60, 26), [1, 1, 1, 0.9], True, anchor=(0, 0.5)),
        label("SideArrowDown", "▼", 20, (78, -212), (60, 26), [1, 1, 1, 0.9], True, anchor=(0, 0.5)),
    ]
    upgrade = obj("UpgradeButton", [rt([0, 0], [0, 0], [0, 0], (24, 22), (210, 104)), image("roundrect", ORANGE, True),
                                    button("LobbyState.OnClickUpgrade", base)],
                  [icon("Icon", "🛠️", (-62, 0), 54), label("Caption", "Upgrades", 24, (26, 0), (136, 40), WHITE, True)])
    hotels = obj("HotelButton", [rt([1, 0.5], [1, 0.5], [0.5, 0.5], (-78, 40), (128, 116)),
                                 image("roundrect", [1, 1, 1, 0.92], True), button("LobbyState.OnClickChangeWorld", base)],
                 [icon("Icon", "🏨", (0, 14), 60), label("Caption", "Hotels", 20, (0, -38), (120, 30), INK, True)],
                 active=False)
    settings = obj("SettingsButton", [rt([0, 1], [0, 1], [0.5, 0.5], (50, -42), (68, 68)), image("circle", DARK, True),
                                      button("LobbyState.OnClickSetting", base)],
                   [icon("Icon", "⚙️", (0, 0), 44), icon("NewVersion", "🔴", (24, 24), 20, active=False)])
    state = {"type": "LobbyState", "worlds": ["World_1", "World_2", "World_3"], "worldCanvas": "LobbyCanvas/World",
             "levelText": base + "/PlayButton/LevelText", "playBtn": base + "/PlayButton",
             "playIcons": ["roundrect", "roundrect", "roundrect"],
             "playColors": [GREEN, [0.93, 0.45, 0.2, 1], [0.7, 0.25, 0.62, 1]],
             "progressNumber": base + "/ProgressBox/ProgressNumber", "subStateMachine": "SubCanvas",
             "fog": "FogCanvas/Fog", "blockRayCast": "FogCanvas/BlockRayCast", "switchWorldBtn": base + "/HotelButton",
             "upgradeBtn": base + "/UpgradeButton", "freeGemBtn": base + "/SideColumn/FreeGemButton",
             "newVerNoti": base + "/SettingsButton/NewVersion", "leftSideBtns": base + "/SideColumn",
             "leftSideArrowUp": base + "/SideArrowUp", "leftSideArrowDown": base + "/SideArrowDown",
             "leftSideBg": base + "/SideBg", "popupHolder": "PopupHolder", "autoChangeWorld": "AutoChangeWorld",
             "suggestPlayTut": "SuggestPlay", "popupLayer": "PopupCanvas/Popups",
             "musicClip": "lobby_music", "messagePopup": "MessagePopup", "appearDuration": 0.25,
             "disappearDuration": 0.25}
    effect = {"type": "LobbyEffect", "progressNumber": base + "/ProgressBox/ProgressNumber", "boxProp": "BoxProp",
              "progressBar": base + "/ProgressBox/Bar/Fill", "halfBox": base + "/ProgressBox/Box",
              "boxSprite": ["📦", "🎁"], "flyLayer": "CurrencyCanvas/CurrencyBar/FlyLayer"}
    lobby_state = obj("LobbyState", [stretch(), state, effect, anim()],
                      arrows + [column, play, progress, upgrade, hotels, settings])
    machine = obj("LobbyStates", [stretch(), {"type": "ScreenStateMachine", "defaultState": "LobbyState"}],
                  [lobby_state])
    return obj("LobbyCanvas", [{"type": "Canvas", "sortingOrder": 0}],
               [obj("Background", [stretch(), image("rect", [0.55, 0.78, 0.9, 1])]), obj("World", [stretch()]), machine])


# ---- the pop-up screens ----

def play_panel():
    base = "SubCanvas/PlayPanelState"
    p = base + "/Panel"

    def condition(i, emoji, x):
        return obj("Condition%d" % i, [rt([0.5, 1], [0.5, 1], [0.5, 0.5], (x, -222), (84, 70)),
                                       image("roundrect", [1, 1, 1, 1], True),
                                       button("PlayPanelState.OnClickCondition", base, i)],
                   [icon("Icon", emoji, (0, 0), 48)])

    def picker(name, boost, emoji, x):
        path = p + "/Boosts/" + name
        return obj(name, [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (x, 0), (104, 104)),
                          image("circle", [1, 0.93, 0.75, 1], True), button("BoostScript.OnClick"),
                          {"type": "BoostScript", "boostType": boost, "effect": path + "/Glow", "disabledSprite": "🔒",
                           "selectedSprite": "circle", "defaultSprite": "circle", "buyBoostPanel": "BuyBoostPanel",
                           "messagePopup": "MessagePopup", "boostTutorial": "BoosterTutorial"}], [
            obj("Stock", [rt([0.5, 0], [0.5, 0], [0.5, 0.5], (0, 4), (70, 30)), image("roundrect", INK)],
                [obj("Text", [stretch(), text("x0", 20, WHITE, True)])]),
            icon("Icon", emoji, (0, 10), 58),
            icon("Selected", "✅", (38, 38), 36, anchor=(0.5, 0.5), active=False),
            obj("Glow", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (116, 116)), image("circle", [1, 0.85, 0.2, 0.35])],
                active=False),
        ])

    children = [
        obj("Banner", [rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -4), (420, 76)), image("roundrect", GREEN)],
            [label("Level", "Level 1", 36, (0, 0), (400, 60), WHITE, True)]),
        label("Difficulty", "Normal", 22, (0, -70), (300, 30), INK, True, anchor=(0.5, 1)),
        label("GoalCaption", "Goal", 24, (-150, -128), (120, 40), INK, True, anchor=(0.5, 1)),
        obj("Objective", [rt([0.5, 1], [0.5, 1], [0.5, 0.5], (40, -128), (220, 64)), image("roundrect", [1, 0.93, 0.7, 1], True),
                          button("PlayPanelState.OnClickObjective", base)],
            [icon("Icon", "🪙", (-70, 0), 48), label("Text", "0", 32, (24, 0), (140, 50), INK, True)]),
        label("RulesCaption", "Rules", 24, (-230, -222), (100, 40), INK, True, anchor=(0.5, 1)),
        condition(0, "🚷", -110), condition(1, "🚯", 0), condition(2, "🍽️", 110),
        label("BoostCaption", "Pick boosts for this level", 22, (0, -282), (460, 30), INK, True, anchor=(0.5, 1)),
        obj("Boosts", [rt([0.5, 1], [0.5, 1], [0.5, 1], (0, -318), (420, 110))], [
            picker("MoveSpeed", 1000000, "👟", -140), picker("WorkSpeed", 2000000, "⚡", 0),
            picker("DoubleCoin", 3000000, "💰", 140)]),
        obj("PlayButton", [rt([0.5, 0], [0.5, 0], [0.5, 0.5], (0, 50), (300, 76)), image("roundrect", GREEN, True),
                           button("PlayPanelState.OnClickPlay", base)],
            [label("Label", "Play", 32, (-30, 0), (140, 60), WHITE, True), icon("Heart", "❤️", (56, 0), 40),
             label("Cost", "-1", 24, (100, 0), (50, 40), WHITE, True)]),
        close_button(base, "PlayPanelState.OnClickClose"),
    ]
    comp = {"type": "PlayPanelState", "objectiveText": p + "/Objective/Text", "levelText": p + "/Banner/Level",
            "difficultyText": p + "/Difficulty", "conditions": [p + "/Condition0", p + "/Condition1", p + "/Condition2"],
            "conditionsCaption": p + "/RulesCaption",
            "objectiveIcon": p + "/Objective/Icon", "titleBanner": p + "/Banner",
            "objectiveSprites": ["🪙", "👍", "😊", "🛎️"], "titleBanners": ["roundrect", "roundrect", "roundrect"],
            "titleColors": [GREEN, [0.93, 0.45, 0.2, 1], [0.7, 0.25, 0.62, 1]], "openClip": "panel_open",
            "messagePopup": "MessagePopup"}
    return screen("PlayPanelState", comp, (620, 560), children, panel_pos=(0, -6))


def refill_panel():
    base = "SubCanvas/RefillEnergyState"
    p = base + "/Panel"

    def offer(name, caption, emoji, method, x, color, active=True):
        return obj(name, [rt([0.5, 0], [0.5, 0], [0.5, 0.5], (x, 70), (230, 80)), image("roundrect", color, True),
                          button(method, base)],
                   [label("Label", caption, 26, (22, 0), (170, 60), WHITE, True), icon("Icon", emoji, (-80, 0), 44)],
                   active=active)

    children = [
        label("Title", "Get more hearts", 34, (0, -46), (480, 50), INK, True, anchor=(0.5, 1)),
        icon("Heart", "❤️", (0, -140), 110, anchor=(0.5, 1)),
        label("Plus", "+1", 34, (90, -150), (80, 50), RED, True, anchor=(0.5, 1)),
        label("Info", "Every level costs one heart. One heart comes back every 30 minutes, up to 5.", 20,
              (0, -226), (480, 60), INK, False, anchor=(0.5, 1)),
        label("CountDown", "Energy recovers in 30:00", 24, (0, -278), (480, 36), [0.3, 0.32, 0.4, 1], True,
              anchor=(0.5, 1)),
        offer("GemButton", "30", "💎", "RefillEnergyState.ClickBuyGem", 0, GREEN),
        offer("AdButton", "Free", "🎬", "RefillEnergyState.ClickWatchAd", 130, BLUE, active=False),
        close_button(base, "RefillEnergyState.ClickClose"),
    ]
    comp = {"type": "RefillEnergyState", "countDownText": p + "/CountDown", "gemButton": p + "/GemButton",
            "adButton": p + "/AdButton", "openClip": "panel_open"}
    return screen("RefillEnergyState", comp, (560, 480), children, panel_pos=(0, -40))


HOTEL_LOOKS = [
    {"emoji": "🏖️", "card": [1, 0.93, 0.7, 1]},
    {"emoji": "⚓", "card": [0.78, 0.88, 1, 1]},
    {"emoji": "🏔️", "card": [0.9, 0.95, 1, 1]},
]


def select_hotel():
    base = "SubCanvas/SelectHotelState"
    p = base + "/Panel"
    cards = []
    for i, look in enumerate(HOTEL_LOOKS):
        path = p + "/Hotels/Hotel%d" % (i + 1)
        x = (i - 1) * 290
        cards.append(obj("Hotel%d" % (i + 1), [
            rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (x, 0), (262, 330)), image("roundrect", [0.9, 0.9, 0.9, 1], True),
            button("SelectHotelState.OnClickChangeWorld", base, i + 1),
            {"type": "SelectHotelElement", "banner": path + "/Banner", "bannerOn": look["card"],
             "bannerOff": [0.97, 0.96, 0.93, 1], "selection": path + "/Selection", "eventNoti": path + "/EventBadge",
             "mask": path + "/Mask", "levelTextBg": path + "/LevelBg", "hotelName": path + "/Name",
             "levelText": path + "/LevelText"}], [
            obj("Selection", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (278, 346)), image("roundrect", [1, 0.74, 0.2, 1])],
                active=False),
            obj("Banner", [stretch(4), image("roundrect", look["card"])]),
            icon("Picture", look["emoji"], (0, 60), 110),
            label("Name", "", 24, (0, -34), (240, 60), INK, True),
            obj("LevelBg", [rt([0.5, 0], [0.5, 0], [0.5, 0.5], (0, 44), (180, 46)), image("roundrect", DARK)]),
            obj("Mask", [stretch(4), image("roundrect", [0.2, 0.22, 0.28, 0.55])],
                [icon("Lock", "🔒", (0, 60), 72)], active=False),
            label("LevelText", "", 19, (0, 48), (236, 76), WHITE, True, anchor=(0.5, 0)),
            icon("EventBadge", "🔔", (110, 150), 34, active=False),
        ]))
    children = [
        label("Title", "Choose a hotel", 34, (0, -40), (500, 50), INK, True, anchor=(0.5, 1)),
        obj("Hotels", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -30), (900, 340))], cards),
        close_button(base, "SelectHotelState.OnClickClose"),
    ]
    comp = {"type": "SelectHotelState", "lobby": "LobbyCanvas/LobbyStates/LobbyState"}
    return screen("SelectHotelState", comp, (940, 500), children, panel_pos=(0, -50))


def new_hotel():
    base = "SubCanvas/NewHotelState"
    p = base + "/Panel"
    children = [
        label("Heading", "New hotel unlocked!", 34, (0, -40), (520, 50), INK, True, anchor=(0.5, 1)),
        icon("Picture", "⚓", (0, -150), 120, anchor=(0.5, 1)),
        label("Name", "", 30, (0, -240), (520, 44), [0.2, 0.4, 0.75, 1], True, anchor=(0.5, 1)),
        label("Description", "", 20, (0, -310), (520, 90), INK, False, anchor=(0.5, 1)),
        pill_button("ContinueButton", "Let's go!", "NewHotelState.OnClickNext", base, (0, 60)),
    ]
    comp = {"type": "NewHotelState", "hotelImage": p + "/Picture", "hotelSprites": [h["emoji"] for h in HOTEL_LOOKS],
            "description": p + "/Description", "title": p + "/Name"}
    return screen("NewHotelState", comp, (600, 500), children, panel_pos=(0, -20))


def coming_soon():
    base = "SubCanvas/ComingSoonState"
    children = [
        label("Heading", "More hotels coming soon!", 32, (0, -44), (520, 50), INK, True, anchor=(0.5, 1)),
        icon("Picture", "🚧", (0, -150), 110, anchor=(0.5, 1)),
        label("Description", "You have opened every hotel for now. Keep playing the levels you have left; new hotels are on the way.",
              20, (0, -250), (500, 90), INK, False, anchor=(0.5, 1)),
        pill_button("OkButton", "OK", "ComingSoonState.OnClickOk", base, (0, 56)),
    ]
    return screen("ComingSoonState", {"type": "ComingSoonState"}, (580, 440), children, panel_pos=(0, -20))


# Each feature's screens live in their own module under scripts/menu_panels/: a module's
# build(lib) returns {"states": [...], "templates": {...}}, where lib is this script.
PANEL_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "menu_panels")


def panel_parts():
    parts = []
    if not os.path.isdir(PANEL_DIR):
        return parts
    for name in sorted(os.listdir(PANEL_DIR)):
        if not name.endswith(".py") or name.startswith("_"):
            continue
        found = importlib.util.spec_from_file_location("menu_panels." + name[:-3], os.path.join(PANEL_DIR, name))
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        parts.append(module.build(sys.modules[__name__]))
    return parts


def sub_canvas(parts):
    provided = [st for part in parts for st in part.get("states", [])]
    states = [
        obj("EmptyState", [stretch(), {"type": "ScreenState", "appearDuration": 0, "disappearDuration": 0}], active=False),
        play_panel(), refill_panel(), select_hotel(), new_hotel(), coming_soon(),
    ] + provided
    return obj("SubCanvas", [{"type": "Canvas", "sortingOrder": 10}, stretch(),
                             {"type": "ScreenStateMachine", "machineName": "SubCanvas"}], states)


# ---- hotel maps ----

# Where decorations may stand without covering a stop, a button or the bar: the strips
# left and right of the map, the sky corner and the bottom edge.
DECOR_SLOTS = [(1190, 585, 64), (195, 178, 80), (1082, 178, 80), (1085, 300, 60), (200, 562, 50),
               (1085, 560, 80), (200, 330, 50), (1085, 430, 56)]

WORLDS = [
    {"name": "Sunny Bay Inn", "sky": [0.55, 0.82, 0.98, 1], "band": [0.33, 0.66, 0.9, 1], "ground": [0.98, 0.88, 0.62, 1],
     "path": [0.9, 0.74, 0.5, 1], "title": [1, 0.62, 0.25, 1],
     "decor": ["☀️", "🌴", "🌴", "⛱️", "🐚", "🏝️", "🦀", "⛵"]},
    {"name": "Harbor Lights Hotel", "sky": [0.2, 0.27, 0.48, 1], "band": [0.16, 0.4, 0.58, 1],
     "ground": [0.55, 0.62, 0.7, 1], "path": [0.78, 0.72, 0.6, 1], "title": [0.2, 0.45, 0.8, 1],
     "decor": ["🌙", "⚓", "🚢", "⛵", "🐟", "🌇", "💡", "🦀"]},
    {"name": "Frostpine Chalet", "sky": [0.78, 0.88, 0.98, 1], "band": [0.62, 0.74, 0.86, 1],
     "ground": [0.96, 0.98, 1, 1], "path": [0.72, 0.8, 0.9, 1], "title": [0.35, 0.55, 0.75, 1],
     "decor": ["🏔️", "🌲", "🌲", "☃️", "❄️", "🏡", "🦌", "⛷️"]},
]

COLUMNS = [300, 470, 640, 810, 980]
ROWS = [210, 325, 440, 555]


def node_position(n):
    row, col = divmod(n - 1, 5)
    if row % 2 == 1:
        col = 4 - col
    return COLUMNS[col], ROWS[row]


def world(index, look):
    name = "World_%d" % index
    path_pieces = []
    for r, y in enumerate(ROWS):
        path_pieces.append(obj("Row%d" % (r + 1), [rt([0, 0], [0, 0], [0.5, 0.5], (640, y), (700, 18)), image("roundrect", look["path"])]))
        if r + 1 < len(ROWS):
            x = COLUMNS[-1] if r % 2 == 0 else COLUMNS[0]
            path_pieces.append(obj("Turn%d" % (r + 1), [rt([0, 0], [0, 0], [0.5, 0.5], (x, y + 57), (18, 133)),
                                                         image("roundrect", look["path"])]))
    nodes = []
    for n in range(1, 21):
        x, y = node_position(n)
        nodes.append(obj("Level%d" % n, [rt([0, 0], [0, 0], [0.5, 0.5], (x, y), (78, 78)), image("circle", [0.62, 0.64, 0.68, 1], True),
                                         button("WorldMapController.OnClickLevel", name, n)], [
            label("Number", str(n), 30, (0, 0), (70, 44), WHITE, True),
            icon("Mark", "🔒", (28, 28), 30),
        ]))
    decor = [icon("Decor%d" % i, e, (x, y), size, anchor=(0, 0))
             for i, (e, (x, y, size)) in enumerate(zip(look["decor"], DECOR_SLOTS))]
    children = [
        obj("Sky", [stretch(), image("rect", look["sky"])]),
        obj("Band", [rt([0, 1], [1, 1], [0.5, 1], (0, -150), (0, 120)), image("rect", look["band"])]),
        obj("Ground", [rt([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 500)), image("rect", look["ground"])]),
    ] + decor + [
        obj("Path", [stretch()], path_pieces),
        obj("Levels", [stretch()], nodes),
        obj("Title", [rt([0, 1], [0, 1], [0, 0.5], (96, -42), (420, 60)), image("roundrect", look["title"])],
            [label("Name", look["name"], 28, (0, 0), (400, 50), WHITE, True)]),
    ]
    comp = {"type": "WorldMapController", "tutorialId": index, "levelNodes": name + "/Levels"}
    return obj(name, [stretch(), comp], children)


# ---- small templates ----

def prop(name, emoji, size=48):
    return obj(name, [rt([0, 0], [0, 0], [0.5, 0.5], (0, 0), (size, size)), image(emoji)])


def no_coin_panel():
    base = "NoCoinPanel"
    p = base + "/Panel"
    panel = obj("Panel", [rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -20), (540, 440)), image("roundrect", CREAM, True)], [
        label("Title", "Not enough coins", 34, (0, -44), (480, 50), INK, True, anchor=(0.5, 1)),
        label("NeedCaption", "Missing", 24, (-110, -120), (200, 40), INK, False, anchor=(0.5, 1)),
        icon("NeedIcon", "🪙", (40, -120), 44, anchor=(0.5, 1)),
        label("Need", "0", 28, (150, -120), (160, 40), INK, True, anchor=(0.5, 1), align=3),
        label("HaveCaption", "You have", 24, (-110, -180), (200, 40), INK, False, anchor=(0.5, 1)),
        icon("HaveIcon", "🪙", (40, -180), 44, anchor=(0.5, 1)),
        label("Have", "0", 28, (150, -180), (160, 40), INK, True, anchor=(0.5, 1), align=3),
        label("Offer", "Use gems for the missing coins and upgrade now", 20, (0, -240), (480, 40), INK, False,
              anchor=(0.5, 1)),
        obj("PurchaseButton", [rt([0.5, 0], [0.5, 0], [0.5, 0.5], (0, 70), (240, 80)), image("roundrect", GREEN, True),
                               button("NoCoinPanel.OnClickPurchase", base)],
            [label("Gems", "0", 30, (22, 0), (150, 60), WHITE, True), icon("Icon", "💎", (-70, 0), 44)]),
        close_button(base, "NoCoinPanel.OnClickClose"),
    ])
    comp = {"type": "NoCoinPanel", "coinNeedText": p + "/Need", "coinRealText": p + "/Have",
            "gemText": p + "/PurchaseButton/Gems", "openClip": "panel_open"}
    return obj(base, [stretch(), image("rect", DIM, True), comp, anim()], [panel])


def suggest_play():
    return obj("SuggestPlay", [rt([0.5, 1], [0.5, 1], [0.5, 0], (0, 6), (240, 96))], [
        obj("Bubble", [rt([0.5, 0], [0.5, 0], [0.5, 0], (0, 0), (220, 50)), image("roundrect", DARK)],
            [label("Text", "Tap to play!", 22, (0, 0), (210, 40), WHITE, True)]),
        icon("Hand", "👇", (0, 72), 44),
    ])


def dump_object(o, indent):
    """An object per block, each component on one line, so the file reads and diffs well."""
    pad = " " * indent
    lines = [pad + "{\"name\": " + json.dumps(o["name"], ensure_ascii=False) + ","]
    if "active" in o:
        lines.append(pad + " \"active\": false,")
    comps = [pad + "  " + json.dumps(c, ensure_ascii=False) for c in o.get("components", [])]
    tail = "," if o.get("children") else ""
    lines.append(pad + " \"components\": [" + ("\n" + ",\n".join(comps) + "\n" + pad + " " if comps else "") + "]" + tail)
    if o.get("children"):
        kids = ",\n".join(dump_object(c, indent + 2) for c in o["children"])
        lines.append(pad + " \"children\": [\n" + kids + "\n" + pad + " ]")
    return "\n".join(lines) + "}"


def dump_scene(scene):
    parts = ["{", " \"templates\": {"]
    names = list(scene["templates"])
    for i, name in enumerate(names):
        parts.append("  " + json.dumps(name, ensure_ascii=False) + ":\n" + dump_object(scene["templates"][name], 2) +
                     ("," if i + 1 < len(names) else ""))
    parts.append(" },")
    parts.append(" \"objects\": [")
    parts.append(",\n".join(dump_object(o, 2) for o in scene["objects"]))
    parts.append(" ]")
    parts.append("}")
    return "\n".join(parts) + "\n"


def main():
    with open(os.path.join(SCENES, "LevelScreens.json"), encoding="utf-8") as f:
        level_screens = json.load(f)
    templates = {
        "PopupHolder": {"name": "PopupHolder", "components": [{"type": "QueuePopup"}, {"type": "PopupHolder"}]},
        "AutoChangeWorld": {"name": "AutoChangeWorld", "components": [
            {"type": "QueuePopup"}, {"type": "AutoChangeWorld"}]},
        "SuggestPlay": suggest_play(),
        "NoCoinPanel": no_coin_panel(),
        "CoinProp": prop("CoinProp", "🪙"), "GemProp": prop("GemProp", "💎"), "HeartProp": prop("HeartProp", "❤️"),
        "UnlimitedProp": prop("UnlimitedProp", "💖"), "AddEffect": prop("AddEffect", "✨", 56),
        "BoxProp": prop("BoxProp", "📦", 56),
        # The boost pickers' panels, shared with the level screens.
        "BuyBoostPanel": level_screens["templates"]["BuyBoostPanel"],
        "MessagePopup": level_screens["templates"]["MessagePopup"],
    }
    parts = panel_parts()
    for part in parts:
        templates.update(part.get("templates", {}))
    for i, look in enumerate(WORLDS):
        templates["World_%d" % (i + 1)] = world(i + 1, look)
    popups = obj("PopupCanvas", [{"type": "Canvas", "sortingOrder": 30}],
                 [obj("Popups", [stretch(), {"type": "QueuePopupController"}])])
    fog = obj("FogCanvas", [{"type": "Canvas", "sortingOrder": 50}], [
        obj("Fog", [stretch(), image("rect", [0.93, 0.96, 1, 0.94])], [icon("Cloud", "☁️", (0, 0), 160)], active=False),
        obj("BlockRayCast", [stretch(), image("rect", [0, 0, 0, 0], True)], active=False),
    ])
    scene = {"templates": templates, "objects": [lobby(), sub_canvas(parts), currency_bar(), popups, fog]}
    out = os.path.join(SCENES, "Menu.json")
    text = dump_scene(scene)
    assert json.loads(text) == scene
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(out, ROOT))


if __name__ == "__main__":
    main()
