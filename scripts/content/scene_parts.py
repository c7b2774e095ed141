"""The pieces the content scripts build scene objects from: transforms, images, texts and
objects as the scene loader reads them, and the palette they share."""

INK = [0.16, 0.17, 0.22, 1]
WHITE = [1, 1, 1, 1]
CREAM = [0.98, 0.96, 0.91, 1]


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    """Stretched over the parent, `inset` pixels in from each side."""
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def image(sprite, color, raycast=False):
    return {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}


def text(t, size, color=INK, bold=False, align=4):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color, "bold": bold,
            "raycastTarget": False}


def obj(name, *components, children=None, active=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o
