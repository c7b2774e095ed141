"""The reputation event's lobby screens: the event panel ("EventState", which replaces
the coming-soon stand-in), the closing panel with its share, the notice and the
how-it-works pages. Read by scripts/make_menu_scene.py.

Buttons, by object path:
    SubCanvas/EventState/Panel/CloseButton, .../Open/PlayButton, .../Open/HelpButton
    SubCanvas/EventState/Panel/Open/Rewards/Reward<1..3>        a star's gift (collects it once earned)
    SubCanvas/EventState/Panel/Closed/OkButton
    SubCanvas/EventEndState/Panel/ShareButton, .../CloseButton
    SubCanvas/EventNoticeState/Panel/OkButton
    SubCanvas/EventTutorialState/Panel/NextButton
"""

GOLD = [1, 0.74, 0.2, 1]
PURPLE = [0.55, 0.36, 0.85, 1]
SOFT = [0.93, 0.9, 0.84, 1]
# Reward box icons: 0 gem, 1 to 5 the boosts by kind / 1000000, 6 unlimited energy, 7 coin.
ITEM_ICONS = ["💎", "👟", "⚡", "💰", "🎩", "🍬", "♾️", "🪙"]
BAR_WIDTH = 620
BAR_STEP = 0.061  # fill per win, as the panel draws it


def dim_star(lib, name, size):
    """A star not earned yet: the same star, faded."""
    return lib.obj(name, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (size, size)),
                          lib.image("⭐", [1, 1, 1, 0.3])])


def star_x(k):
    return -BAR_WIDTH / 2 + BAR_WIDTH * BAR_STEP * 5 * k


def labelled(lib, name, key, value, size, pos, box, color=None, bold=False, anchor=(0.5, 0.5)):
    """A fixed label whose text comes from the string table (the value is its fallback)."""
    color = color or lib.INK
    return lib.label(name, value, size, pos, box, color, bold, anchor=anchor), key


def event_panel(lib):
    base = "SubCanvas/EventState"
    p = base + "/Panel"
    o = p + "/Open"
    fixed = []

    def fixed_label(path, *args, **kw):
        node, key = labelled(lib, *args, **kw)
        fixed.append((path + "/" + node["name"], key))
        return node

    stars = []
    for k in (1, 2, 3):
        stars.append(lib.obj("Star%d" % k, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (star_x(k), 60), (64, 64)),
                                            lib.image("circle", [0.82, 0.8, 0.76, 1])],
                             [dim_star(lib, "Empty", 44), lib.icon("Earned", "⭐", (0, 0), 54, active=False),
                              lib.label("Wins", str(5 * k), 22, (0, -46), (70, 28), lib.INK, True)]))
    bar = lib.obj("Bar", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (BAR_WIDTH, 34)),
                          lib.image("roundrect", [0.85, 0.82, 0.76, 1])], [
        lib.obj("Fill", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": GOLD, "raycastTarget": False,
                                         "fillMethod": 1, "fillAmount": 0}]),
        lib.label("Progress", "0/5", 22, (0, 0), (200, 30), lib.INK, True),
    ])
    rewards = []
    boxes = []
    for k in (1, 2, 3):
        path = o + "/Rewards/Reward%d" % k
        rewards.append(lib.obj("Collected%d" % k, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (star_x(k), 0), (110, 96)),
                                                   lib.image("roundrect", [0.85, 0.93, 0.84, 1])],
                               [lib.icon("Icon", "✅", (0, 10), 50),
                                lib.label("Caption", "★ %d" % k, 22, (0, -32), (100, 28), lib.INK, True)]))
        rewards.append(lib.obj("Reward%d" % k, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (star_x(k), 0), (110, 96)),
                                                lib.image("roundrect", [1, 1, 1, 1], True),
                                                lib.button("ReputationEventPanel.OnClickRewardBox", base, k - 1)], [
            lib.obj("Glow", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (128, 114)),
                             lib.image("roundrect", [1, 0.85, 0.2, 0.55])], active=False),
            lib.icon("Icon", "🎁", (0, 10), 56),
            lib.label("Caption", "★ %d" % k, 22, (0, -32), (100, 28), lib.INK, True),
        ]))
        slots = [lib.obj("Slot%d" % s, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 36 - 34 * s), (170, 32))], [
            lib.icon("Icon", "💎", (-50, 0), 28), lib.label("Amount", "x0", 20, (22, 0), (110, 28), lib.WHITE, True, align=3)])
            for s in range(4)]
        boxes.append(lib.obj("Box%d" % k, [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0], (star_x(k), 52), (190, 150)),
                                           lib.image("roundrect", lib.DARK),
                                           {"type": "RewardBoxElement", "packId": k - 1,
                                            "elements": [o + "/Boxes/Box%d/Slot%d" % (k, s) for s in range(4)],
                                            "itemIcons": ITEM_ICONS}], slots, active=False))
    open_view = lib.obj("Open", [lib.stretch()], [
        fixed_label(o, "StreakCaption", "reputation_streak", "Wins in a row", 26, (-250, -112), (300, 30), lib.INK, True,
                    anchor=(0.5, 1)),
        lib.obj("Countdown", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (250, -112), (300, 36)),
                              lib.image("roundrect", lib.DARK)], [
            lib.icon("Clock", "⏱️", (-120, 0), 28),
            lib.label("Text", "", 26, (14, 0), (230, 34), lib.WHITE, True),
        ]),
        lib.obj("Track", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 80), (BAR_WIDTH, 140))], [bar] + stars),
        lib.obj("Rewards", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -40), (BAR_WIDTH, 100))], rewards),
        lib.label("Hint", "", 24, (0, -124), (820, 64), lib.INK, False),
        lib.pill_button("HelpButton", "How it works", "ReputationEventPanel.OnClickTutorial", base, (-200, 56), (280, 70),
                        color=lib.BLUE, font=28),
        lib.pill_button("PlayButton", "Play", "ReputationEventPanel.OnClickPlay", base, (170, 56), (280, 70), font=30),
        lib.obj("Boxes", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -40), (BAR_WIDTH, 100))], boxes),
        lib.icon("StarFly", "✨", (0, 0), 72, active=False),
        lib.obj("Highlight", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (110, 110)),
                              lib.image("circle", [1, 0.85, 0.2, 0.4])], active=False),
    ])
    closed_view = lib.obj("Closed", [lib.stretch()], [
        lib.icon("Picture", "🏆", (0, -170), 100, anchor=(0.5, 1)),
        lib.label("Text", "", 28, (0, -290), (760, 100), lib.INK, False, anchor=(0.5, 1)),
        lib.pill_button("OkButton", "OK", "ReputationEventPanel.OnClickCloseBtn", base, (0, 56), (200, 68)),
    ], active=False)
    fixed.extend([(o + "/HelpButton/Label", "reputation_help"), (o + "/PlayButton/Label", "reputation_play"),
                  (p + "/Closed/OkButton/Label", "reputation_close")])
    children = [
        obj_banner(lib, "Title", "Reputation", PURPLE, 760),
        open_view, closed_view,
        lib.close_button(base, "ReputationEventPanel.OnClickCloseBtn"),
    ]
    comp = {"type": "ReputationEventPanel", "openView": o, "closedView": p + "/Closed", "title": p + "/Title/Label",
            "closedText": p + "/Closed/Text", "countdown": o + "/Countdown/Text",
            "progressText": o + "/Track/Bar/Progress", "hint": o + "/Hint", "progressFill": o + "/Track/Bar/Fill",
            "stars": [o + "/Track/Star%d/Earned" % k for k in (1, 2, 3)],
            "rewardButtons": [o + "/Rewards/Reward%d" % k for k in (1, 2, 3)],
            "rewardHighlights": [o + "/Rewards/Reward%d/Glow" % k for k in (1, 2, 3)],
            "rewardBoxes": [o + "/Boxes/Box%d" % k for k in (1, 2, 3)],
            "starAnimation": o + "/StarFly", "highlightParticle": o + "/Highlight",
            "labels": [f[0] for f in fixed], "labelKeys": [f[1] for f in fixed]}
    return lib.screen("EventState", comp, (900, 580), children, panel_pos=(0, -40))


def obj_banner(lib, name, value, color, width=640, size=28):
    return lib.obj(name, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (0, -4), (width, 68)), lib.image("roundrect", color)],
                   [lib.obj("Label", [lib.stretch(), lib.text(value, size, lib.WHITE, True)])])


def end_panel(lib):
    base = "SubCanvas/EventEndState"
    p = base + "/Panel"
    stars = []
    for k in (1, 2, 3):
        x = (k - 2) * 130
        y = -150 if k != 2 else -130
        stars.append(lib.obj("Slot%d" % k, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (x, y), (110, 110))], [
            lib.obj("Glow", [lib.stretch(), lib.image("circle", [1, 0.85, 0.2, 0.45])], active=False),
            dim_star(lib, "Empty", 80),
            lib.icon("Star", "⭐", (0, 0), 96, active=False),
        ]))
    children = [
        obj_banner(lib, "Title", "The event is over", PURPLE, 560),
        lib.obj("Stars", [lib.stretch()], stars),
        lib.label("Description", "", 26, (0, -250), (660, 110), lib.INK, False, anchor=(0.5, 1)),
        lib.label("ShareNote", "", 22, (0, 124), (680, 60), [0.2, 0.4, 0.75, 1], True, anchor=(0.5, 0)),
        lib.pill_button("ShareButton", "📤 Share", "ReputationEndEvent.OnClickShare", base, (-150, 58), (250, 70),
                        color=lib.BLUE),
        lib.pill_button("CloseButton", "OK", "ReputationEndEvent.OnClickClose", base, (150, 58), (220, 70)),
    ]
    comp = {"type": "ReputationEndEvent", "shareBtn": p + "/ShareButton",
            "stars": [p + "/Stars/Slot%d/Star" % k for k in (1, 2, 3)],
            "highlights": [p + "/Stars/Slot%d/Glow" % k for k in (1, 2, 3)],
            "description": p + "/Description", "shareNote": p + "/ShareNote",
            "labels": [p + "/Title/Label", p + "/ShareButton/Label", p + "/CloseButton/Label"],
            "labelKeys": ["reputation_end_title", "reputation_share", "reputation_close"]}
    return lib.screen("EventEndState", comp, (760, 560), children, panel_pos=(0, -30))


def notice_panel(lib):
    base = "SubCanvas/EventNoticeState"
    p = base + "/Panel"
    children = [
        obj_banner(lib, "Heading", "Reputation event", PURPLE, 580),
        lib.icon("Picture", "🏆", (0, -140), 96, anchor=(0.5, 1)),
        lib.label("Message", "", 26, (0, -226), (580, 96), lib.INK, True, anchor=(0.5, 1)),
        lib.label("FirstTime", "In the reputation event every 5 wins in a row earn a star, and every star pays a gift.",
                  22, (0, -322), (580, 64), lib.INK, False, anchor=(0.5, 1)),
        lib.pill_button("OkButton", "OK", "ReputationNoticeState.OnClickClose", base, (0, 52), (200, 68)),
    ]
    comp = {"type": "ReputationNoticeState", "heading": p + "/Heading/Label", "message": p + "/Message",
            "firstTimeLine": p + "/FirstTime", "labels": [p + "/FirstTime", p + "/OkButton/Label"],
            "labelKeys": ["reputation_noti_first_line", "reputation_close"]}
    return lib.screen("EventNoticeState", comp, (660, 500), children, panel_pos=(0, -30))


def tutorial_panel(lib):
    base = "SubCanvas/EventTutorialState"
    p = base + "/Panel"
    pages_spec = [
        ("🏨", "Win levels of this hotel in a row. Every win adds one to your streak."),
        ("⭐", "5 wins in a row earn a star. 10 earn the second, 15 the third. Stars you earned stay."),
        ("💔", "Losing or quitting a level sets the streak back to 0, so play carefully!"),
        ("🎁", "Every star pays a gift. Collect them before the time runs out."),
    ]
    pages = []
    for i, (emoji, line) in enumerate(pages_spec):
        pages.append(lib.obj("Page%d" % (i + 1), [lib.stretch()], [
            lib.icon("Picture", emoji, (0, -150), 100, anchor=(0.5, 1)),
            lib.label("Text", line, 28, (0, -250), (640, 110), lib.INK, True, anchor=(0.5, 1)),
            lib.label("Step", "%d / %d" % (i + 1, len(pages_spec)), 22, (0, 122), (120, 26), lib.INK, False,
                      anchor=(0.5, 0)),
        ], active=(i == 0)))
    children = [obj_banner(lib, "Heading", "How the reputation event works", PURPLE, 640)] + pages + [
        lib.pill_button("NextButton", "Next", "ReputationTutorialState.OnClickNext", base, (0, 56), (240, 68)),
    ]
    comp = {"type": "ReputationTutorialState", "pages": [p + "/Page%d" % (i + 1) for i in range(len(pages_spec))],
            "heading": p + "/Heading/Label", "nextLabel": p + "/NextButton/Label",
            "labels": [p + "/Page%d/Text" % (i + 1) for i in range(len(pages_spec))],
            "labelKeys": ["reputation_tut_page_%d" % (i + 1) for i in range(len(pages_spec))]}
    return lib.screen("EventTutorialState", comp, (720, 520), children, panel_pos=(0, -30))


def build(lib):
    return {"states": [event_panel(lib), end_panel(lib), notice_panel(lib), tutorial_panel(lib)], "templates": {}}


# ---- the level's streak warning (a template of the level scenes) ----

def confirm_popup(lib):
    base = "ReputationConfirmEvent"
    p = base + "/Panel"
    stars = [lib.obj("Slot%d" % k, [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], ((k - 2) * 90, -150), (80, 80))],
                     [dim_star(lib, "Empty", 60), lib.icon("Star", "⭐", (0, 0), 70, active=False)]) for k in (1, 2, 3)]
    panel = lib.obj("Panel", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (640, 480)),
                              lib.image("roundrect", lib.CREAM, True)], [
        obj_banner(lib, "Title", "Keep your streak?", PURPLE, 520),
        lib.obj("Stars", [lib.stretch()], stars),
        lib.obj("Bar", [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], (-30, -228), (420, 30)),
                        lib.image("roundrect", [0.85, 0.82, 0.76, 1])],
                [lib.obj("Fill", [lib.stretch(), {"type": "Image", "sprite": "roundrect", "color": GOLD,
                                                  "raycastTarget": False, "fillMethod": 1, "fillAmount": 0}])]),
        lib.icon("Reward", "🎁", (230, -228), 64, anchor=(0.5, 1)),
        lib.label("Streak", "", 26, (0, -296), (580, 76), lib.INK, True, anchor=(0.5, 1)),
        lib.pill_button("ConfirmButton", "Give up", "ReputationConfirmEvent.OnClickConfirm", base, (-150, 56), (250, 70),
                        color=lib.RED),
        lib.pill_button("CancelButton", "Keep playing", "ReputationConfirmEvent.OnClickCancel", base, (150, 56),
                        (250, 70)),
    ])
    comp = {"type": "ReputationConfirmEvent", "stars": [p + "/Stars/Slot%d/Star" % k for k in (1, 2, 3)],
            "rewardSprite": ["🎁", "🎁", "🎁", "🏆"], "reward": p + "/Reward", "progressBar": p + "/Bar/Fill",
            "streakText": p + "/Streak",
            "labels": [p + "/Title/Label", p + "/ConfirmButton/Label", p + "/CancelButton/Label"],
            "labelKeys": ["reputation_warning_title", "reputation_give_up", "reputation_keep_playing"]}
    return lib.obj(base, [lib.stretch(), lib.image("rect", lib.DIM, True), comp,
                          lib.anim()], [panel])


def write_level_templates():
    """Writes assets/scenes/EventLevelScreens.json, the base of the level screens' scene."""
    import importlib.util
    import json
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    found = importlib.util.spec_from_file_location("make_menu_scene", os.path.join(here, "..", "make_menu_scene.py"))
    lib = importlib.util.module_from_spec(found)
    found.loader.exec_module(lib)
    scene = {"templates": {"ReputationConfirmEvent": confirm_popup(lib)}, "objects": []}
    out = os.path.join(lib.SCENES, "EventLevelScreens.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write(lib.dump_scene(scene))
    print("wrote", os.path.relpath(out, lib.ROOT))


if __name__ == "__main__":
    write_level_templates()
