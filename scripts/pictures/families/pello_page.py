"""The Pello and Orlo editor page: its two backgrounds, the cabinet-source strip and the
page's own small pictures.

Everything is placed by the page's layout table, read from src/editors/PelloLayout.cpp, so
the panels, knob scales and engraved labels line up with the controls the program puts there.

Families:
- pello-background (option part: "plate" is drawn first, "markings" over it): the aluminium
  plate with its dark panels, picture windows and control bezels; then the lettering, knob
  scales, stepper arrows and screws, transparent elsewhere.
- pello-source-strip (options source: none, factory or user; preview): the cabinet column,
  with the source buttons unlit (the page lays their lit pictures over them) and the window
  the cabinet picture stands in.
- pello-switch (option kind: toggle 18 x 11, vertical 9 x 23, horizontal 23 x 9; state: off,
  on or down).
- pello-source-button (option text): the lit picture of a cabinet-source button.
- pello-mute (option state), pello-pentode (option lit), pello-logo, pello-placeholder,
  pello-user-impulse, pello-eq (option mode: guitar or bass).
"""

import math
import os
import re

import cairo

import lettering
import style
from registry import family

_LAYOUT_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                            "src", "editors", "PelloLayout.cpp")
_ENTRY = re.compile(r'\{\s*"([^"]+)",\s*\{\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\s*\},\s*Kind::(\w+)\s*\}')

BAND = 38                      # the dark title band
PANEL_RADIUS = 5.0
TITLE = style.AMBER
LABEL = style.ALUMINIUM        # lettering on the dark panels
LABEL_DIM = style.ALUMINIUM_DARK
ROTARY_START = math.pi * 1.2   # the toolkit's rotary range, clockwise from 12 o'clock
ROTARY_END = math.pi * 2.8
VALUE_BOX_HEIGHT = 10


def _load_layout():
    with open(_LAYOUT_PATH, encoding="utf-8") as f:
        text = f.read()
    rects, kinds = {}, {}
    for name, x, y, w, h, kind in _ENTRY.findall(text):
        rects[name] = (int(x), int(y), int(w), int(h))
        kinds[name] = kind
    if not rects:
        raise RuntimeError(f"no layout entries found in {_LAYOUT_PATH}")
    return rects, kinds


LAYOUT, KINDS = _load_layout()

# The knobs the background scales and names; the equaliser's names are on its picture.
KNOBS = {
    "power amp volume": "VOLUME",
    "Power Amp Presence": "PRESENCE",
    "Power Amp Depth": "DEPTH",
    "Distance Slider": "DISTANCE",
    "Center Slider": "CENTER",
    "output volume": "VOLUME",
    "setup output volume": "MASTER",
    "EQ Gain 1": None,
    "EQ Gain 2": None,
    "EQ Gain 3": None,
    "EQ Gain 4": None,
    "EQ Gain 5": None,
}
CENTRED_KNOBS = {"EQ Gain 1", "EQ Gain 2", "EQ Gain 3", "EQ Gain 4", "EQ Gain 5"}

PANEL_TITLES = {
    "Power Amp Panel": "POWER AMP",
    "EQ Panel": "EQUALISER",
    "Cabinet Row Panel": "CABINET LIST",
    "Preview Panel": "QUICK PREVIEW",
    "Mic Panel": "MICROPHONE",
    "Output Panel": "OUTPUT",
}

COMBOS = ("Preset Combo Box", "Power Amp Models", "Cab Box", "Mic Box")
ARROWS = {"Arrow 0": -1, "Arrow 1": 1, "Arrow 2": -1, "Arrow 3": 1, "Arrow 4": -1, "Arrow 5": 1}

# Source-button text per layout name, as on the lit pictures.
SOURCE_BUTTONS = {
    "Guitar Select": "GUITAR",
    "Bass Select": "BASS",
    "User Select": "USER",
    "User0 Select": "1",
    "User1 Select": "2",
    "User2 Select": "3",
    "User3 Select": "4",
}
SOURCE_TEXT_SIZE = 5.0


def rect(name):
    return LAYOUT[name]


def centre(name):
    x, y, w, h = LAYOUT[name]
    return x + w / 2.0, y + h / 2.0


# ---------------------------------------------------------------- shared shapes


def _well(ctx, x, y, w, h, radius=PANEL_RADIUS, top=style.INK, bottom=style.STEEL_DARK):
    """A dark panel sunk into the plate: shadow on its upper edge, light on its lower one."""

    def shape(c):
        style.rounded_rect(c, x, y, w, h, radius)

    shape(ctx)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, top), (1, bottom)]))
    ctx.fill()
    ctx.save()
    shape(ctx)
    ctx.clip()
    style.grain(ctx, x, y, w, h, seed=int(x * 7 + y), density=0.2, alpha=0.04)
    style.rounded_rect(ctx, x - 2, y - 2, w + 4, h + 4, radius + 2)
    style.rounded_rect(ctx, x + 0.5, y + 1.5, w - 1, h - 1, radius)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    style.set_colour(ctx, style.INK, 0.55)
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.restore()
    style.highlight_edge(ctx, x + radius, y + h + 0.5, x + w - radius, y + h + 0.5, alpha=0.55)
    style.outline(ctx, shape, style.INK, width=1.0, alpha=0.7)


def _bezel(ctx, x, y, w, h, margin=2.0, radius=2.5):
    """A thin metal rim around a control or picture window."""

    def shape(c):
        style.rounded_rect(c, x - margin, y - margin, w + 2 * margin, h + 2 * margin, radius)

    shape(ctx)
    ctx.set_source(style.linear(0, y - margin, 0, y + h + margin,
                                [(0, style.STEEL_DARK), (1, style.STEEL)]))
    ctx.fill()
    style.outline(ctx, shape, style.INK, width=1.0, alpha=0.9)


def _window(ctx, x, y, w, h):
    """A black window a picture is drawn into."""
    _bezel(ctx, x, y, w, h, margin=2.0, radius=3.0)
    ctx.rectangle(x, y, w, h)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, (0.03, 0.03, 0.04)), (1, style.INK)]))
    ctx.fill()


def _text(ctx, text, cx, cy, size, colour, alpha=1.0, weight=None):
    lettering.draw_text(ctx, text, cx, cy, size, colour, alpha, weight)


def _text_left(ctx, text, x, cy, size, colour, alpha=1.0):
    _text(ctx, text, x + lettering.text_width(text, size) / 2.0, cy, size, colour, alpha)


def _text_right(ctx, text, x, cy, size, colour, alpha=1.0):
    _text(ctx, text, x - lettering.text_width(text, size) / 2.0, cy, size, colour, alpha)


def _key(ctx, x, y, w, h, lit, text=None, size=None):
    """A small key: dark with dim lettering, or lit: amber rim and bright lettering."""
    radius = min(2.0, h / 3.0)

    def shape(c):
        style.rounded_rect(c, x + 0.5, y + 0.5, w - 1.0, h - 1.0, radius)

    shape(ctx)
    if lit:
        ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.INK), (1, style.STEEL_DARK)]))
    else:
        ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    if lit:
        style.outline(ctx, shape, style.AMBER, width=1.0, alpha=1.0)
    else:
        style.outline(ctx, shape, style.INK, width=0.8, alpha=0.9)
        style.highlight_edge(ctx, x + radius, y + 1.0, x + w - radius, y + 1.0, alpha=0.25)
    if text:
        size = size or h * 0.55
        colour = style.AMBER_LIGHT if lit else style.AMBER
        _text(ctx, text, x + w / 2.0, y + h / 2.0, size, colour, weight=min(1.0, size * 0.16))


# ---------------------------------------------------------------- backgrounds


def _knob_geometry(name):
    x, y, w, h = rect(name)
    area = h - VALUE_BOX_HEIGHT
    radius = min(w // 2, area // 2) - 2
    return x + w / 2.0, y + area / 2.0, radius


def _knob_scale(ctx, name):
    cx, cy, r = _knob_geometry(name)
    ticks = 11
    for i in range(ticks):
        a = ROTARY_START + (ROTARY_END - ROTARY_START) * i / (ticks - 1)
        major = i in (0, ticks - 1) or (name in CENTRED_KNOBS and i == ticks // 2)
        r0, r1 = r + 1.5, r + 3.5
        ctx.move_to(cx + math.sin(a) * r0, cy - math.cos(a) * r0)
        ctx.line_to(cx + math.sin(a) * r1, cy - math.cos(a) * r1)
        style.set_colour(ctx, style.AMBER if major else LABEL_DIM, 0.95 if major else 0.8)
        ctx.set_line_width(1.2 if major else 0.8)
        ctx.stroke()
    label = KNOBS[name]
    if label:
        x, y, w, h = rect(name)
        _text(ctx, label, cx, y + h - 4, 6, LABEL)


def _arrow(ctx, name, direction):
    x, y, w, h = rect(name)
    _key(ctx, x, y, w, h, lit=False)
    cx, cy = x + w / 2.0, y + h / 2.0
    ctx.move_to(cx - 2.5 * direction, cy - 3.5)
    ctx.line_to(cx + 2.5 * direction, cy)
    ctx.line_to(cx - 2.5 * direction, cy + 3.5)
    ctx.close_path()
    style.set_colour(ctx, style.AMBER, 0.9)
    ctx.fill()


def _screw_row(ctx):
    for x, y in ((767, 19), (192.5, 346), (592, 346), (292, 346)):
        style.screw(ctx, x, y, 3)


def _draw_plate(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.brushed(0, 0, w, h, style.ALUMINIUM))
    ctx.fill()
    style.grain(ctx, 0, BAND, w, h - BAND, seed=71, density=0.3, alpha=0.05)

    # The title band with its amber rule.
    style.title_band(ctx, w, BAND, seed=29)

    for name, kind in KINDS.items():
        if kind == "panel":
            _well(ctx, *rect(name))

    # The source strip's bed (the page draws the strip over it).
    x, y, sw, sh = rect("Source Strip")
    _well(ctx, x - 2, y - 2, sw + 4, sh + 4, radius=6.0)

    # Picture windows and control bezels.
    _window(ctx, *_grow(rect("Power Amp Picture"), 2))
    _window(ctx, *_grow(rect("Mic Picture"), 2))
    for name in COMBOS:
        _bezel(ctx, *rect(name), margin=1.5, radius=2.0)
    for name in ("Input Meter", "Output Meter"):
        _bezel(ctx, *rect(name), margin=2.0, radius=2.0)
    x, y, pw, ph = rect("Mic Positioner")
    _bezel(ctx, x, y, pw, ph, margin=2.0, radius=3.0)


def _grow(r, d):
    x, y, w, h = r
    return x - d, y - d, w + 2 * d, h + 2 * d


def _switch_labels(ctx):
    # On/off switches: "ON" left of the switch.
    for name in ("Power Amp OnOff", "EQ OnOff", ):
        x, y, w, h = rect(name)
        _text_right(ctx, "ON", x - 4, y + h / 2.0, 6, LABEL)

    # Vertical switches: the state with the lever up on top.
    for name, top, bottom in (("Power Amp Pentode Switch", "PENTODE", "TRIODE"),
                              ("FrontBack Switch", "BACK", "FRONT")):
        x, y, w, h = rect(name)
        _text_left(ctx, top, x + w + 4, y + 4, 6, LABEL)
        _text_left(ctx, bottom, x + w + 4, y + h - 4, 6, LABEL)

    # Horizontal switches: the state with the lever left, then right.
    for name, left, right in (("Guitar Bass EQ Switch", "GUITAR", "BASS"),
                              ("Preview Switch", "OFF", "ON")):
        x, y, w, h = rect(name)
        _text_right(ctx, left, x - 4, y + h / 2.0, 6, LABEL)
        _text_left(ctx, right, x + w + 4, y + h / 2.0, 6, LABEL)


def _draw_markings(ctx, w, h):
    # Title band.
    lx, ly, lw, lh = rect("Orlo Logo")
    _text(ctx, "CORVANE", lx + lw / 2.0, ly + lh / 2.0 + 2, 9, style.ALUMINIUM_DARK)
    tx, ty, tw, th = rect("Preset Target Button")
    _text_right(ctx, "PRESET", tx - 6, ty + th / 2.0, 6, style.ALUMINIUM)

    for name, title in PANEL_TITLES.items():
        x, y, pw, ph = rect(name)
        _text_left(ctx, title, x + 8, y + 8, 7, TITLE)

    # The view group shares the preview panel, after a divider.
    fx, fy, fw, fh = rect("FrontBack Switch")
    px, py, pw, ph = rect("Preview Panel")
    divider = fx - 20
    ctx.move_to(divider + 0.5, py + 6)
    ctx.line_to(divider + 0.5, py + ph - 6)
    style.set_colour(ctx, style.INK, 0.8)
    ctx.set_line_width(1.0)
    ctx.stroke()
    style.highlight_edge(ctx, divider + 1.5, py + 6, divider + 1.5, py + ph - 6, alpha=0.12)
    _text_left(ctx, "VIEW", divider + 8, py + 8, 7, TITLE)

    # What the two preview buttons do.
    for name, caption in (("User Folder Button", "USER FILES"), ("Preview Send Button", "TO DEVICE")):
        x, y, bw, bh = rect(name)
        _text(ctx, caption, x + bw / 2.0, y + bh + 8, 5, LABEL_DIM)

    _switch_labels(ctx)

    for name in KNOBS:
        _knob_scale(ctx, name)
    for name, direction in ARROWS.items():
        _arrow(ctx, name, direction)

    for name, caption in (("Input Meter", "IN"), ("Output Meter", "OUT")):
        x, y, mw, mh = rect(name)
        _text(ctx, caption, x + mw / 2.0, y + mh + 9, 6, LABEL)
    x, y, mw, mh = rect("Mute")
    _text(ctx, "MUTE", x + mw / 2.0, y + mh + 8, 6, LABEL)

    _screw_row(ctx)


@family("pello-background")
def draw_background(ctx, picture):
    if picture.options["part"] == "plate":
        _draw_plate(ctx, picture.width, picture.height)
    else:
        _draw_markings(ctx, picture.width, picture.height)


# ---------------------------------------------------------------- source strip


def _strip_local(name):
    sx, sy, _, _ = rect("Source Strip")
    x, y, w, h = rect(name)
    return x - sx, y - sy, w, h


STRIP_WINDOW = (4, 52, 87, 226)


@family("pello-source-strip")
def draw_source_strip(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    source = picture.options["source"]
    preview = bool(picture.options.get("preview", False))

    def body(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, 5.0)

    body(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.STEEL_DARK), (0.5, (0.12, 0.12, 0.14)), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=83, density=0.25, alpha=0.05)
    style.highlight_edge(ctx, 5, 1.0, w - 5, 1.0, alpha=0.3)
    style.outline(ctx, body, style.INK, width=1.0, alpha=0.9)

    # Title, and the simulation switch beside it.
    mx, my, mw, mh = _strip_local("Mixing OnOff")
    _text_left(ctx, "CABINET", 7, my + mh / 2.0, 7, TITLE)
    ctx.rectangle(6, 19, w - 12, 1)
    style.set_colour(ctx, style.INK, 0.9)
    ctx.fill()
    ctx.rectangle(6, 20, w - 12, 1)
    style.set_colour(ctx, style.STEEL, 0.6)
    ctx.fill()

    # Source buttons, unlit: the page lays the lit picture over the chosen one.
    for name in ("Guitar Select", "Bass Select", "User Select"):
        _key(ctx, *_strip_local(name), lit=False, text=SOURCE_BUTTONS[name], size=SOURCE_TEXT_SIZE)
    bx, by, bw, bh = _strip_local("User0 Select")
    if preview:
        # The banks are the device's: a preview lists the computer's files instead.
        _text_left(ctx, "COMPUTER FILES", 7, by + bh / 2.0, 5, style.AMBER_LIGHT)
    else:
        _text_left(ctx, "BANK", 7, by + bh / 2.0, 5, LABEL)
        for name in ("User0 Select", "User1 Select", "User2 Select", "User3 Select"):
            _key(ctx, *_strip_local(name), lit=False, text=SOURCE_BUTTONS[name], size=SOURCE_TEXT_SIZE)

    # The window the cabinet stands in.
    x, y, ww, wh = STRIP_WINDOW

    def window(c):
        style.rounded_rect(c, x, y, ww, wh, 3.0)

    window(ctx)
    ctx.set_source(style.linear(0, y, 0, y + wh, [(0, (0.02, 0.02, 0.03)), (1, (0.09, 0.09, 0.10))]))
    ctx.fill()
    cx, cy, cw, ch = _strip_local("Cabinet Picture")
    floor = cy + ch
    if source == "factory":
        # A floor the cabinet stands on, lit from above.
        ctx.save()
        window(ctx)
        ctx.clip()
        ctx.rectangle(x, floor - 2, ww, y + wh - floor + 2)
        ctx.set_source(style.linear(0, floor - 2, 0, y + wh, [(0, (0.22, 0.18, 0.13)), (1, (0.06, 0.05, 0.04))]))
        ctx.fill()
        style.floor_shadow(ctx, cx + cw / 2.0, floor, cw * 0.6, 5, alpha=0.6)
        ctx.arc(cx + cw / 2.0, y, wh * 0.8, 0, math.pi)
        ctx.set_source(style.radial(cx + cw / 2.0, y, 0, wh * 0.8, [(0, style.AMBER_LIGHT, 0.10), (1, style.AMBER_LIGHT, 0)]))
        ctx.fill()
        ctx.restore()
    elif source == "user":
        # A faint grid behind the user impulse.
        ctx.save()
        window(ctx)
        ctx.clip()
        for gx in range(int(x) + 6, int(x + ww), 10):
            ctx.move_to(gx + 0.5, y)
            ctx.line_to(gx + 0.5, y + wh)
        for gy in range(int(y) + 6, int(y + wh), 10):
            ctx.move_to(x, gy + 0.5)
            ctx.line_to(x + ww, gy + 0.5)
        style.set_colour(ctx, style.STEEL, 0.25)
        ctx.set_line_width(0.6)
        ctx.stroke()
        ctx.restore()

    frame = style.AMBER if preview else style.INK
    window(ctx)
    style.set_colour(ctx, frame, 0.9)
    ctx.set_line_width(1.5 if preview else 1.0)
    ctx.stroke()
    style.highlight_edge(ctx, x + 3, y + wh + 1.0, x + ww - 3, y + wh + 1.0, alpha=0.2)

    if preview:
        tag_w, tag_h = 50.0, 11.0
        tx, ty = x + (ww - tag_w) / 2.0, y + 6

        def tag(c):
            style.rounded_rect(c, tx, ty, tag_w, tag_h, 2.5)

        tag(ctx)
        style.set_colour(ctx, style.AMBER)
        ctx.fill()
        style.outline(ctx, tag, style.INK, 0.8, 0.9)
        _text(ctx, "PREVIEW", tx + tag_w / 2.0, ty + tag_h / 2.0, 6, style.INK)
        style.glow(ctx, tx + tag_w / 2.0, ty + tag_h / 2.0, 30, style.AMBER, 0.18)


# ---------------------------------------------------------------- small pictures


@family("pello-source-button")
def draw_source_button(ctx, picture):
    _key(ctx, 0, 0, picture.width, picture.height, lit=True, text=picture.options["text"], size=SOURCE_TEXT_SIZE)


def _slot(ctx, x, y, w, h, r):
    def shape(c):
        style.rounded_rect(c, x, y, w, h, r)

    shape(ctx)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.INK), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.outline(ctx, shape, style.INK, 0.8, 1.0)


def _lever(ctx, x, y, w, h, lit, pressed=False):
    def shape(c):
        style.rounded_rect(c, x, y, w, h, min(w, h) / 3.0)

    base = style.ALUMINIUM_DARK if pressed else style.ALUMINIUM
    shape(ctx)
    ctx.set_source(style.brushed(x, y, w, h, base))
    ctx.fill()
    style.outline(ctx, shape, style.INK, 0.7, 0.9)
    if lit:
        style.glow(ctx, x + w / 2.0, y + h / 2.0, max(w, h) * 0.6, style.AMBER, 0.55)


@family("pello-switch")
def draw_switch(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    state = picture.options["state"]
    on = state != "off"
    pressed = state == "down"
    kind = picture.options["kind"]
    if kind == "toggle":
        # A slide switch with a lamp: lever right and the lamp amber when on.
        _slot(ctx, 0.5, 0.5, w - 1, h - 1, 3.0)
        lamp_x = 4.5
        ctx.arc(lamp_x, h / 2.0, 2.2, 0, 2 * math.pi)
        if on:
            ctx.set_source(style.radial(lamp_x, h / 2.0, 0, 2.2, [(0, style.AMBER_LIGHT), (1, style.AMBER)]))
        else:
            style.set_colour(ctx, style.STEEL)
        ctx.fill()
        if on:
            style.glow(ctx, lamp_x, h / 2.0, 5, style.AMBER, 0.6)
        lever_w = 7.0
        lx = w - lever_w - 1.5 if on else 8.0
        _lever(ctx, lx, 1.5, lever_w, h - 3, False, pressed)
    elif kind == "vertical":
        _slot(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
        lever_h = 10.0
        ly = 1.5 if on else h - lever_h - 1.5
        _lever(ctx, 1.5, ly, w - 3, lever_h, on)
    else:
        _slot(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
        lever_w = 10.0
        lx = w - lever_w - 1.5 if on else 1.5
        _lever(ctx, lx, 1.5, lever_w, h - 3, on)


@family("pello-mute")
def draw_mute(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    state = picture.options["state"]
    on, pressed = state != "off", state == "down"

    def key(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, 3.0)

    key(ctx)
    top, bottom = (style.INK, style.STEEL_DARK) if pressed else (style.STEEL, style.STEEL_DARK)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    style.outline(ctx, key, style.INK, 1.0, 0.9)
    lamp = style.RED_LAMP if on else style.darker(style.RED_LAMP, 0.6)
    ctx.arc(w / 2.0, h / 2.0, 3.2, 0, 2 * math.pi)
    ctx.set_source(style.radial(w / 2.0, h / 2.0, 0, 3.2, [(0, style.lighter(lamp, 0.5 if on else 0.1)), (1, lamp)]))
    ctx.fill()
    if on:
        style.glow(ctx, w / 2.0, h / 2.0, 9, style.RED_LAMP, 0.6)


@family("pello-pentode")
def draw_pentode(ctx, picture):
    """A small output tube: glowing when the power amp runs as a pentode."""
    w, h = float(picture.width), float(picture.height)
    lit = bool(picture.options.get("lit", False))
    cx = w / 2.0
    # Base.
    style.rounded_rect(ctx, cx - 6, h - 6, 12, 5, 1.5)
    ctx.set_source(style.linear(0, h - 6, 0, h - 1, [(0, style.STEEL), (1, style.INK)]))
    ctx.fill()

    def glass(c):
        c.move_to(cx - 5.5, h - 6)
        c.line_to(cx - 5.5, 7)
        c.arc(cx, 7, 5.5, math.pi, 2 * math.pi)
        c.line_to(cx + 5.5, h - 6)
        c.close_path()

    glass(ctx)
    ctx.set_source(style.cylinder(cx - 5.5, 11, (0.35, 0.37, 0.40), shine=0.4, shade=0.5))
    ctx.fill()
    # Plate and grids.
    ctx.rectangle(cx - 3, 9, 6, h - 17)
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.fill()
    if lit:
        style.glow(ctx, cx, h / 2.0 + 2, 9, style.AMBER, 0.9)
        ctx.rectangle(cx - 1, 11, 2, h - 21)
        style.set_colour(ctx, style.AMBER_LIGHT)
        ctx.fill()
    glass(ctx)
    style.set_colour(ctx, style.INK, 0.8)
    ctx.set_line_width(0.8)
    ctx.stroke()
    style.highlight_edge(ctx, cx - 3.5, 6, cx - 3.5, h - 8, alpha=0.45)


@family("pello-logo")
def draw_logo(ctx, picture):
    """The Orlo's name plate, drawn at half size in the title band."""
    w, h = float(picture.width), float(picture.height)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.STEEL), (0.2, style.STEEL_DARK), (1, style.INK)]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=41, density=0.3, alpha=0.05)
    _text(ctx, "CORVANE", 62, h / 2.0, 13, style.ALUMINIUM_DARK)
    lettering.draw_text(ctx, "ORLO", 180, h / 2.0 + 1, 30, style.INK, 0.6, weight=5.0)
    lettering.draw_text(ctx, "ORLO", 180, h / 2.0, 30, style.AMBER, weight=4.5)
    ctx.rectangle(124, 16, 2, h - 32)
    style.set_colour(ctx, style.AMBER, 0.6)
    ctx.fill()


@family("pello-placeholder")
def draw_placeholder(ctx, picture):
    """Shown where the cabinet would stand when the list is empty: a dashed outline."""
    w, h = float(picture.width), float(picture.height)
    style.rounded_rect(ctx, 2, 2, w - 4, h - 4, 4)
    ctx.set_dash([3.0, 2.0])
    style.set_colour(ctx, style.ALUMINIUM_DARK, 0.7)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.set_dash([])
    _text(ctx, "NO", w / 2.0, h / 2.0 - 6, 6, style.ALUMINIUM_DARK)
    _text(ctx, "CABINET", w / 2.0, h / 2.0 + 6, 6, style.ALUMINIUM_DARK)


@family("pello-user-impulse")
def draw_user_impulse(ctx, picture):
    """A user impulse: a decaying response on a small dark card."""
    w, h = float(picture.width), float(picture.height)

    def card(c):
        style.rounded_rect(c, 1, 1, w - 2, h - 2, 4)

    style.soft_shadow(ctx, card, dx=0.5, dy=1.5, spread=2, alpha=0.35)
    card(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.outline(ctx, card, style.INK, 1.0, 0.9)
    base = h * 0.55
    ctx.move_to(5, base)
    for i in range(0, int(w - 10)):
        t = i / (w - 10)
        amp = math.exp(-t * 5.0) * (h * 0.38)
        ctx.line_to(5 + i, base - amp * math.cos(t * 42.0))
    style.set_colour(ctx, style.AMBER)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.move_to(5, base + 0.5)
    ctx.line_to(w - 5, base + 0.5)
    style.set_colour(ctx, style.ALUMINIUM_DARK, 0.5)
    ctx.set_line_width(0.5)
    ctx.stroke()
    _text(ctx, "USER", w / 2.0, h - 8, 6, style.ALUMINIUM_LIGHT)


EQ_BANDS = ("LOW", "LO-MID", "MID", "HI-MID", "HIGH")


@family("pello-eq")
def draw_eq(ctx, picture):
    """Under the five gain knobs: each band's name, then a sketch of where the bands sit, lower
    for the bass than for the guitar."""
    w, h = float(picture.width), float(picture.height)
    bass = picture.options["mode"] == "bass"
    ox, oy, _, _ = rect("EQ Picture")
    centres = []
    for i in range(5):
        x, y, kw, kh = rect(f"EQ Gain {i + 1}")
        centres.append(x - ox + kw / 2.0)
        _text(ctx, EQ_BANDS[i], centres[-1], 4, 5, LABEL)

    # The graph: a frequency axis from 20 Hz to 20 kHz, the bands as bells on it.
    gx, gy, gw, gh = 8.0, 14.0, w - 16.0, h - 22.0
    style.rounded_rect(ctx, gx, gy, gw, gh, 3)
    style.set_colour(ctx, (0.03, 0.03, 0.04))
    ctx.fill()
    for decade in range(1, 4):
        x = gx + gw * decade / 3.0
        ctx.move_to(x + 0.5, gy + 2)
        ctx.line_to(x + 0.5, gy + gh - 2)
    ctx.move_to(gx + 2, gy + gh / 2.0 + 0.5)
    ctx.line_to(gx + gw - 2, gy + gh / 2.0 + 0.5)
    style.set_colour(ctx, style.STEEL, 0.5)
    ctx.set_line_width(0.6)
    ctx.stroke()

    positions = (0.16, 0.30, 0.45, 0.60, 0.76) if bass else (0.28, 0.42, 0.56, 0.70, 0.84)
    for i, p in enumerate(positions):
        bx = gx + gw * p
        ctx.move_to(gx + 2, gy + gh / 2.0)
        steps = 60
        for s in range(steps + 1):
            x = gx + 2 + (gw - 4) * s / steps
            bell = math.exp(-((x - bx) / (gw * 0.07)) ** 2)
            ctx.line_to(x, gy + gh / 2.0 - bell * gh * 0.32)
        style.set_colour(ctx, style.AMBER, 0.85)
        ctx.set_line_width(1.0)
        ctx.stroke()
    _text_right(ctx, "BASS" if bass else "GUITAR", gx + gw - 4, gy + gh - 5, 5, style.AMBER_LIGHT)
