"""The settings screen and its side panels: language, gift code and rate.

build(lib) returns the state "SettingState" (replacing the stand-in) and the panels'
templates. Texts are written in English; the game shows them in the player's language
through assets/strings.
"""

BASE = "SubCanvas/SettingState"
PANEL = BASE + "/Panel"
TILE = [1, 1, 1, 1]
SOFT = [0.93, 0.9, 0.84, 1]
PURPLE = [0.55, 0.4, 0.85, 1]
TEAL = [0.2, 0.62, 0.66, 1]


def switch_tile(lib, name, caption, method, x, emoji):
    return lib.obj(name, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (x, -150), (210, 140)), lib.image("roundrect", TILE, True),
                          lib.button(method, BASE)], [
        lib.icon("Icon", emoji, (0, 26), 60),
        lib.label("Caption", caption, 24, (0, -24), (200, 32), lib.INK, True),
        lib.label("State", "On", 20, (0, -52), (200, 26), [0.3, 0.5, 0.35, 1], True),
    ])


def wide_button(lib, name, caption, emoji, method, pos, size, color, argument=None, active=True, extra=None, children=None):
    w, h = size
    comps = [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], pos, size), lib.image("roundrect", color, True),
             lib.button(method, BASE, argument)] + (extra or [])
    kids = [lib.label("Label", caption, 24, (22, 0), (w - 70, h - 8), lib.WHITE, True),
            lib.icon("Icon", emoji, (-w / 2 + 34, 0), 40)] + (children or [])
    return lib.obj(name, comps, kids, active=active)


def setting_state(lib):
    children = [
        lib.label("Title", "Settings", 36, (0, -46), (500, 52), lib.INK, True, anchor=(0.5, 1)),
        switch_tile(lib, "MusicButton", "Music", "SettingState.ChangeMusic", -230, "🎵"),
        switch_tile(lib, "SoundButton", "Sound", "SettingState.ChangeSfx", 0, "🔊"),
        switch_tile(lib, "VibrationButton", "Vibration", "SettingState.ChangeVibration", 230, "📳"),
        wide_button(lib, "GiftCodeButton", "Gift code", "🎁", "SettingState.OnClickGiftCode", (-205, -279), (340, 76),
                    lib.ORANGE, active=False),
        wide_button(lib, "UpdateButton", "Store page", "🛒", "SettingState.OnClickVersionBtn", (205, -279), (340, 76),
                    lib.BLUE, children=[lib.obj("NewVersion", [lib.rt([1, 1], [1, 1], [0.5, 0.5], (-8, -4), (150, 34)),
                                                               lib.image("roundrect", lib.RED)],
                                                [lib.fill_label("New version!", 18)], active=False)]),
        wide_button(lib, "LanguageButton", "Language", "🌐", "SettingState.OnClickLanguageBtn", (-245, -380), (230, 76), TEAL),
        wide_button(lib, "RateButton", "Rate us", "⭐", "SettingState.OnClickRateBtn", (0, -380), (230, 76), PURPLE),
        wide_button(lib, "ContactButton", "Contact", "✉️", "SettingState.OnClickContactBtn", (245, -380), (230, 76), TEAL),
        lib.obj("LogButton", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -480), (420, 76)), lib.image("roundrect", lib.GREEN, True),
                              lib.button("SettingState.OnClickLogBtn", BASE)],
                [lib.label("Label", "Save progress", 24, (22, 0), (350, 68), lib.WHITE, True),
                 lib.icon("Icon", "☁️", (-176, 0), 40)], active=False),
        lib.obj("PrivacyButton", [lib.rt([0, 0], [0, 0], [0, 0.5], (56, 34), (260, 40)), lib.image("rect", [0, 0, 0, 0], True),
                                  lib.button("SettingState.OnClickPrivacy", BASE)],
                [lib.label("Label", "Privacy policy", 20, (0, 0), (260, 36), lib.BLUE, True, align=3)]),
        lib.label("Version", "Version", 20, (-56, 34), (260, 36), [0.4, 0.4, 0.45, 1], False, anchor=(1, 0), pivot=[1, 0.5],
                  align=5),
        lib.close_button(BASE, "SettingState.OnClickCloseBtn"),
    ]
    comp = {"type": "SettingState", "logBtn": PANEL + "/LogButton", "updateBtn": PANEL + "/UpdateButton",
            "giftCodeBtn": PANEL + "/GiftCodeButton", "newVerNoti": PANEL + "/UpdateButton/NewVersion",
            "languagePanel": "LanguagePanel", "giftCodePanelPrefab": "GiftCodePanel", "goodRatePrefab": "GoodRatePanel",
            "ratePrefab": "RatePanel", "loginPrefab": "LoginPanel", "logoutPrefab": "LogoutPanel",
            "musicIconOn": "🎵", "musicIconOff": "🔇", "sfxIconOn": "🔊", "sfxIconOff": "🔈",
            "vibrationIconOn": "📳", "vibrationIconOff": "📴", "logInSprite": "roundrect", "logOutSprite": "roundrect",
            "musicIcon": PANEL + "/MusicButton/Icon", "sfxIcon": PANEL + "/SoundButton/Icon",
            "vibrationIcon": PANEL + "/VibrationButton/Icon", "musicState": PANEL + "/MusicButton/State",
            "sfxState": PANEL + "/SoundButton/State", "vibrationState": PANEL + "/VibrationButton/State",
            "versionText": PANEL + "/Version", "openClip": "panel_open"}
    return lib.screen("SettingState", comp, (760, 600), children, panel_pos=(0, -10))


def dim_panel(lib, name, component, size, children, pos=(0, -10)):
    panel = lib.obj("Panel", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], pos, size), lib.image("roundrect", lib.CREAM, True)],
                    children)
    return lib.obj(name, [lib.stretch(), lib.image("rect", lib.DIM, True), component, lib.anim()], [panel])


LANGUAGES = [("en", "English", "🇬🇧"), ("fr", "Français", "🇫🇷")]


def language_panel(lib):
    rows = []
    for i, (code, name, flag) in enumerate(LANGUAGES):
        row = "Panel/" + code
        rows.append(lib.obj(code, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -140 - i * 92), (420, 76)),
                                   lib.image("roundrect", TILE, True), lib.button("LanguagePanel.OnClickChangeLanguage", "LanguagePanel", code)], [
            lib.obj("Toggle", [lib.rt([0, 0.5], [0, 0.5], [0.5, 0.5], (44, 0), (46, 46)), lib.image("circle", SOFT, False),
                               {"type": "Toggle", "isOn": False, "interactable": False, "checkmark": row + "/Toggle/Check"}],
                    [lib.icon("Check", "✅", (0, 0), 40, active=False)]),
            lib.label("Name", name, 26, (30, 0), (300, 60), lib.INK, True),
            lib.icon("Flag", flag, (170, 0), 40),
        ]))
    children = [lib.label("Title", "Language", 34, (0, -46), (440, 50), lib.INK, True, anchor=(0.5, 1))] + rows + [
        lib.close_button("LanguagePanel", "LanguagePanel.OnClickClose")]
    comp = {"type": "LanguagePanel", "toggles": ["Panel/" + c for c, _, _ in LANGUAGES],
            "languages": [c for c, _, _ in LANGUAGES]}
    return dim_panel(lib, "LanguagePanel", comp, (520, 200 + 92 * len(LANGUAGES)), children)


def gift_code_panel(lib):
    t = "GiftCodePanel"
    children = [
        lib.label("Title", "Gift code", 34, (0, -46), (480, 50), lib.INK, True, anchor=(0.5, 1)),
        lib.label("Hint", "Type your code and press Redeem.", 22, (0, -100), (500, 34), lib.INK, False, anchor=(0.5, 1)),
        lib.obj("Input", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -170), (440, 70)), lib.image("roundrect", TILE, True),
                          {"type": "InputField", "placeholder": "Gift code", "characterLimit": 32}]),
        lib.obj("FailPanel", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -250), (500, 64)), lib.image("roundrect", [0.99, 0.88, 0.86, 1])],
                [lib.label("Message", "", 20, (0, 0), (480, 58), [0.7, 0.18, 0.15, 1], True)], active=False),
        lib.pill_button("RedeemButton", "Redeem", "GiftCodePanel.OnClickRedeem", t, (0, 60)),
        lib.pill_button("RetryButton", "Try another code", "GiftCodePanel.OnClickRetry", t, (0, 60), (320, 72), lib.BLUE,
                        active=False),
        lib.close_button(t, "GiftCodePanel.OnClickClose"),
        lib.obj("Blocker", [lib.stretch(), lib.image("roundrect", [1, 1, 1, 0.7], True)],
                [lib.label("Wait", "Checking your code...", 26, (0, 0), (480, 50), lib.INK, True)], active=False),
    ]
    comp = {"type": "GiftCodePanel", "rewardPanelPrefab": "default", "failPanel": "Panel/FailPanel",
            "retryBtn": "Panel/RetryButton", "redeemBtn": "Panel/RedeemButton", "blockPanel": "Panel/Blocker",
            "failMessage": "Panel/FailPanel/Message", "anim": ".", "inputField": "Panel/Input"}
    return dim_panel(lib, t, comp, (600, 440), children)


def rate_panel(lib, name, good):
    title = "Enjoying the hotel?" if good else "How do you like the game?"
    body = ("Tell others with five stars on the store page!" if good else
            "Rate the game on its store page, or write to us: we read every message.")
    children = [
        lib.label("Title", title, 32, (0, -46), (520, 50), lib.INK, True, anchor=(0.5, 1)),
        lib.label("Stars", "⭐⭐⭐⭐⭐" if good else "⭐", 44, (0, -118), (400, 60), lib.INK, False, anchor=(0.5, 1)),
        lib.label("Body", body, 22, (0, -196), (500, 70), lib.INK, False, anchor=(0.5, 1)),
        lib.pill_button("RateButton", "Rate", "RatePanel.OnClickRate", name, (-130 if not good else 0, 60),
                        (230 if not good else 260, 72)),
        lib.close_button(name, "RatePanel.OnClickClose"),
    ]
    if not good:
        children.insert(4, lib.pill_button("ContactButton", "Write to us", "RatePanel.OnClickContact", name, (130, 60),
                                           (230, 72), lib.BLUE))
    return dim_panel(lib, name, {"type": "RatePanel", "openClip": "panel_open"}, (580, 400), children)


def build(lib):
    return {"states": [setting_state(lib)],
            "templates": {"LanguagePanel": language_panel(lib), "GiftCodePanel": gift_code_panel(lib),
                          "RatePanel": rate_panel(lib, "RatePanel", False),
                          "GoodRatePanel": rate_panel(lib, "GoodRatePanel", True)}}
