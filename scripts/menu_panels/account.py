"""Account screens of the lobby: the sign-in and sign-out panels the settings screen
opens ("LoginPanel", "LogoutPanel", and "SaveProgressPanel", the sign-in one under its
own name) and the overlay shown while a sign-in runs. Texts are set from the string
table when a panel opens; the ones written here are what shows before that."""

FIELD = [1, 1, 1, 1]
LINK = [0, 0.369, 0.824, 1]  # #005ed2


def _field(lib, name, pos, extra):
    comps = [lib.rt([0.5, 1], [0.5, 1], [0.5, 0.5], pos, (440, 56)), lib.image("roundrect", FIELD, True)] + extra
    return lib.obj(name, comps)


def _sign_in_panel(lib, base):
    p = base + "/Panel"
    children = [
        lib.label("Title", "Save progress", 34, (0, -42), (520, 50), lib.INK, True, anchor=(0.5, 1)),
        lib.icon("Cloud", "☁️", (0, -108), 64, anchor=(0.5, 1)),
        lib.label("Description", "Sign in to keep your progress in the cloud.", 19, (0, -170), (520, 56), lib.INK,
                  False, anchor=(0.5, 1)),
        _field(lib, "NameField", (0, -236), [{"type": "InputField", "placeholder": "Name", "characterLimit": 32}]),
        _field(lib, "PasswordField", (0, -304),
               [{"type": "Text", "text": "Password", "fontSize": 26, "alignment": 3,
                 "color": [0.4, 0.4, 0.45, 0.7], "bold": False, "raycastTarget": False},
                {"type": "InputField", "placeholder": "", "characterLimit": 128}]),
        lib.label("Message", "", 18, (0, -356), (520, 30), lib.RED, True, anchor=(0.5, 1)),
        lib.pill_button("SignInButton", "Sign in", "SaveProgressPanel.OnClickSignIn", base, (0, 58)),
        lib.close_button(base, "SaveProgressPanel.OnClickClose"),
    ]
    comp = {"type": "SaveProgressPanel", "title": p + "/Title", "description": p + "/Description",
            "message": p + "/Message", "nameField": p + "/NameField", "passwordField": p + "/PasswordField",
            "passwordMask": p + "/PasswordField", "signInLabel": p + "/SignInButton/Label"}
    return _panel(lib, base, comp, (600, 500), children)


def _sign_out_panel(lib, base):
    p = base + "/Panel"
    children = [
        lib.label("Title", "Save progress", 34, (0, -42), (520, 50), lib.INK, True, anchor=(0.5, 1)),
        lib.icon("Cloud", "☁️", (0, -112), 70, anchor=(0.5, 1)),
        lib.label("Description", "Your progress is kept in the cloud.", 20, (0, -186), (500, 60), lib.INK, False,
                  anchor=(0.5, 1)),
        lib.label("Account", "", 20, (0, -244), (500, 32), lib.BLUE, True, anchor=(0.5, 1)),
        lib.pill_button("SignOutButton", "Sign out", "SaveProgressPanel.OnClickSignOut", base, (0, 58),
                        color=lib.RED),
        lib.close_button(base, "SaveProgressPanel.OnClickClose"),
    ]
    comp = {"type": "SaveProgressPanel", "title": p + "/Title", "description": p + "/Description",
            "accountText": p + "/Account", "signOutLabel": p + "/SignOutButton/Label"}
    return _panel(lib, base, comp, (560, 400), children)


def _panel(lib, base, comp, size, children):
    panel = lib.obj("Panel", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, -10), size),
                              lib.image("roundrect", lib.CREAM, True)], children)
    # A canvas of its own draws it when it is made at the scene's root; under another
    # canvas it is part of that one.
    return lib.obj(base, [lib.stretch(), {"type": "Canvas", "sortingOrder": 40}, lib.image("rect", lib.DIM, True),
                          comp, lib.anim()], [panel])


def _overlay(lib):
    base = "AccountTransactionOverlay"
    panel = lib.obj("Panel", [lib.rt([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], (0, 0), (620, 330)),
                              lib.image("roundrect", lib.WHITE, False)], [
        lib.icon("Spinner", "⏳", (0, -58), 60, anchor=(0.5, 1)),
        lib.label("Title", "Processing", 34, (0, -124), (580, 50), lib.INK, True, anchor=(0.5, 1)),
        lib.label("Detail", "", 20, (0, -184), (560, 70), lib.INK, False, anchor=(0.5, 1)),
        lib.label("Hint", "Double tap to close.", 20, (0, 34), (560, 32), LINK, True, anchor=(0.5, 0)),
    ])
    tap = {"type": "Button", "clickActions": [{"method": "AccountTransactionController.OnTapOverlay"}]}
    return lib.obj(base, [lib.stretch(), {"type": "Canvas", "sortingOrder": 60}, lib.image("rect", lib.DIM, True),
                          tap, lib.anim()], [panel])


def build(lib):
    return {"states": [], "templates": {
        "LoginPanel": _sign_in_panel(lib, "LoginPanel"),
        "SaveProgressPanel": _sign_in_panel(lib, "SaveProgressPanel"),
        "LogoutPanel": _sign_out_panel(lib, "LogoutPanel"),
        "AccountTransactionOverlay": _overlay(lib),
    }}
