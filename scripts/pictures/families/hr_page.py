"""The HR-310 editor page: its background and underlay, the section pictures the page draws
over them, the compare button and the page's switches.

The page is 950 x 419. The places below are those of src/editors/HRLayout.h: a control that
moves there moves here too. The background is opaque but for its rounded corners and a well
along the bottom, through which the 898 x 475 underlay (dark covering) shows; the two side
frames, their labels and the balance knob sit in that well.

Families:
- hr-background, hr-underlay: the page itself;
- hr-section (option part): the pictures the page draws in its paint (character, source
  panel, placeholders, plates, equaliser);
- hr-compare (option state 0..3): off, held, on, held while on;
- hr-switch (option kind and state): the page's on/off rockers, levers, mute key and the lit
  source tabs.
"""

import math

import lettering
import style
from registry import family

W, H = 950, 419
BAND = 52                      # dark band carrying the presets and the compare button
WELL = (6, 361, 886, 55)       # the bottom well; the underlay shows through it
CAPTION = style.STEEL_DARK
LIGHT_CAPTION = style.ALUMINIUM_LIGHT

# Places of HRLayout.h used by the drawings (x, y, w, h)
POWER_AMP = (104, 60, 142, 282)
KNOB_W, KNOB_H = 44, 54
PA_KNOBS = {"VOLUME": (116, 168), "PRESENCE": (186, 168), "DEPTH": (151, 236)}
SIDE_FRAMES = {"A": (127, 366), "B": (633, 366)}
BALANCE = (453, 362)
EFFECTS_SWITCH, SPATIAL_SWITCH = (836, 384), (866, 384)
TOP_CAPTIONS = {"TARGET": (200, 8), "PRESET": (264, 8)}

# Inside the section pictures (their own origin)
STAGE_KNOBS = {"DISTANCE": 32, "CENTER": 82, "SELVO": 154, "OVERLOAD": 204}   # x in the stage
STAGE_KNOB_Y = 238
EQ_BANDS = {"guitar": ["100", "400", "1K", "2K5", "6K"], "bass": ["50", "150", "500", "1K5", "4K"]}


def _caption(ctx, text, cx, cy, size=5.0, colour=CAPTION):
    lettering.engraved(ctx, text, cx, cy, size, colour)


def _knob_caption(ctx, text, x, y, size=4.6):
    """The name under a knob placed at (x, y) with the page's knob size."""
    _caption(ctx, text, x + KNOB_W / 2.0, y + KNOB_H + 3.5, size)


def _recess(ctx, x, y, w, h, r=5.0, base=style.ALUMINIUM, depth=0.18):
    """A shallow recessed plate: darker face, shadowed top edge, lit bottom edge."""
    style.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(style.linear(x, y, x, y + h, [(0, style.darker(base, depth)), (1, style.darker(base, depth * 0.4))]))
    ctx.fill()
    style.rounded_rect(ctx, x + 0.5, y + 0.5, w - 1, h - 1, r)
    style.set_colour(ctx, style.INK, 0.35)
    ctx.set_line_width(1.0)
    ctx.stroke()
    style.highlight_edge(ctx, x + r, y + h + 0.5, x + w - r, y + h + 0.5, alpha=0.55)


def _glass(ctx, x, y, w, h, r):
    """A dark display window."""
    style.rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(style.linear(x, y, x, y + h, [(0, style.INK), (1, style.darker(style.STEEL_DARK, 0.2))]))
    ctx.fill()
    style.rounded_rect(ctx, x + 1, y + 1, w - 2, h * 0.45, r * 0.8)
    ctx.set_source_rgba(1, 1, 1, 0.05)
    ctx.fill()


# ----------------------------------------------------------------------------------------------
@family("hr-background")
def draw_background(ctx, picture):
    # The front panel, corners rounded so that the page's outline shows around it.
    style.rounded_rect(ctx, 0, 0, W, H, 10)
    ctx.clip()
    style.plate(ctx, 0, 0, W, H, style.ALUMINIUM, seed=310, density=0.25, alpha=0.05)

    style.title_band(ctx, W, BAND, seed=311)
    lettering.draw_text(ctx, "CORVANE", 70, 18, 9, style.ALUMINIUM_DARK)
    lettering.draw_text(ctx, "HR-310", 70, 36, 11, style.AMBER)
    for x in (10, W - 10):
        style.screw(ctx, x, 10, 3.5)
    lettering.draw_text(ctx, "PRESET", 377, 38, 5, style.ALUMINIUM_DARK)
    lettering.draw_text(ctx, "PAGES", 787, 30, 5, style.ALUMINIUM_DARK)
    lettering.draw_text(ctx, "MUTE", 661, 41, 4.5, style.ALUMINIUM_DARK)

    # Power-amp column.
    x, y, w, h = POWER_AMP
    _recess(ctx, x, y, w, h)
    _caption(ctx, "POWER AMP", 188, 73, 5.5)
    ctx.rectangle(x + 8, 83, w - 16, 1)
    style.set_colour(ctx, style.STEEL, 0.35)
    ctx.fill()
    for name, (kx, ky) in PA_KNOBS.items():
        _knob_caption(ctx, name, kx, ky)
    _caption(ctx, "CHAR", 125, 154, 4.2)

    # The bottom well: the underlay shows through it.
    wx, wy, ww, wh = WELL
    ctx.save()
    ctx.set_operator(0)  # CLEAR
    style.rounded_rect(ctx, wx, wy, ww, wh, 8)
    ctx.fill()
    ctx.restore()
    style.rounded_rect(ctx, wx - 0.5, wy - 0.5, ww + 1, wh + 1, 8.5)
    style.set_colour(ctx, style.INK, 0.6)
    ctx.set_line_width(1.2)
    ctx.stroke()
    style.highlight_edge(ctx, wx + 8, wy + wh + 1.2, wx + ww - 8, wy + wh + 1.2, alpha=0.6)

    # In the well: the side displays, their names, the balance and the effects switches.
    for side, (fx, fy) in SIDE_FRAMES.items():
        _glass(ctx, fx + 1, fy + 1, 187, 34, 15)
        lettering.draw_text(ctx, "SIDE " + side, fx - 26, fy + 18, 6, LIGHT_CAPTION, 0.8)
    bx, by = BALANCE
    lettering.draw_text(ctx, "BALANCE", bx - 42, by + 27, 4.6, LIGHT_CAPTION, 0.8)
    lettering.draw_text(ctx, "A", bx - 10, by + 27, 6, LIGHT_CAPTION, 0.8)
    lettering.draw_text(ctx, "B", bx + KNOB_W + 10, by + 27, 6, LIGHT_CAPTION, 0.8)
    lettering.draw_text(ctx, "EFFECTS", EFFECTS_SWITCH[0] + 9, EFFECTS_SWITCH[1] - 7, 4.2, LIGHT_CAPTION, 0.8)
    lettering.draw_text(ctx, "SPATIAL", SPATIAL_SWITCH[0] + 9, SPATIAL_SWITCH[1] - 7, 4.2, LIGHT_CAPTION, 0.8)
    for x in (10, W - 10):
        style.screw(ctx, x, H - 10, 3.5)


@family("hr-underlay")
def draw_underlay(ctx, picture):
    w, h = picture.width, picture.height
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.VINYL_LIGHT), (1, style.VINYL)]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=898, density=0.22, alpha=0.07)
    # A fine diagonal weave, as on a covered chassis.
    ctx.save()
    style.mesh(ctx, 0, 0, w, h, 6, style.INK, alpha=0.25, width=0.6)
    ctx.restore()


# ----------------------------------------------------------------------------------------------
def _character(ctx, w, h, pentode):
    """A small output tube: three grids for triode, five lit ones for pentode."""
    cx = w / 2.0
    style.rounded_rect(ctx, cx - 7, 2, 14, 19, 6)
    ctx.set_source(style.linear(cx - 7, 0, cx + 7, 0, [(0, style.STEEL_DARK), (0.35, style.STEEL), (1, style.INK)]))
    ctx.fill()
    if pentode:
        style.glow(ctx, cx, 12, 9, style.AMBER, 0.7)
    grids = 5 if pentode else 3
    for i in range(grids):
        gy = 6 + i * (10.0 / (grids - 1))
        ctx.move_to(cx - 4, gy)
        ctx.line_to(cx + 4, gy)
    style.set_colour(ctx, style.AMBER_LIGHT if pentode else style.ALUMINIUM_DARK, 0.95)
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.rectangle(cx - 6, 21, 12, 3)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    lettering.draw_text(ctx, "P" if pentode else "T", cx, 25.6, 3.2, style.AMBER if pentode else style.ALUMINIUM)


def _source_panel(ctx, w, h, kind):
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 6)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=95, density=0.3, alpha=0.05)
    style.outline(ctx, lambda c: style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, 6), style.INK, 1.0, 0.9)

    # Source tabs, unlit; the lit tab is the button's own picture.
    for tx, tw, text in ((8, 28, "GTR"), (40, 22, "BASS"), (66, 22, "USER")):
        style.rounded_rect(ctx, tx, 10, tw, 8, 2)
        style.set_colour(ctx, style.INK, 0.9)
        ctx.fill()
        lettering.draw_text(ctx, text, tx + tw / 2.0, 23.5, 4, LIGHT_CAPTION, 0.85)

    # Cabinet and microphone windows.
    _glass(ctx, 8, 34, 79, 82, 5)
    _glass(ctx, 8, 148, 79, 80, 5)
    if kind == "factory":
        lettering.draw_text(ctx, "CABINET", w / 2.0, 124, 4.6, style.AMBER_LIGHT, 0.9)
        lettering.draw_text(ctx, "MICROPHONE", w / 2.0, 237, 4.6, style.AMBER_LIGHT, 0.9)
    elif kind == "user":
        lettering.draw_text(ctx, "USER IMPULSE", w / 2.0, 124, 4.6, style.AMBER_LIGHT, 0.9)
        lettering.draw_text(ctx, "NO MICROPHONE", w / 2.0, 188, 4.0, style.ALUMINIUM, 0.9)
    else:
        lettering.draw_text(ctx, "NO SOURCE", w / 2.0, 76, 4.6, style.ALUMINIUM, 0.9)
        lettering.draw_text(ctx, "NO MICROPHONE", w / 2.0, 188, 4.0, style.ALUMINIUM, 0.9)
    lettering.draw_text(ctx, "USER FOLDER", w / 2.0, 255, 4.0, LIGHT_CAPTION, 0.75)


def _cabinet_placeholder(ctx, w, h):
    ctx.set_dash([3.0, 2.0])
    style.rounded_rect(ctx, 4, 4, w - 8, h - 8, 4)
    style.set_colour(ctx, style.ALUMINIUM_DARK, 0.8)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.set_dash([])
    lettering.draw_text(ctx, "?", w / 2.0, h / 2.0 - 4, 14, style.ALUMINIUM_DARK, 0.8)
    lettering.draw_text(ctx, "NO CABINET", w / 2.0, h - 12, 4, style.ALUMINIUM_DARK, 0.9)


def _user_impulse(ctx, w, h):
    """An impulse response on a small screen: a spike and its decaying ringing."""
    _glass(ctx, 1, 1, w - 2, h - 2, 4)
    base = h * 0.62
    ctx.move_to(6, base)
    for i in range(0, int(w - 12)):
        t = i / float(w - 12)
        amp = (h * 0.45) * math.exp(-t * 6.0) * math.cos(t * 60.0) if i > 3 else 0.0
        ctx.line_to(6 + i, base - amp)
    style.set_colour(ctx, style.AMBER, 0.95)
    ctx.set_line_width(1.1)
    ctx.stroke()
    lettering.draw_text(ctx, "IR", w / 2.0, h - 7, 5, style.AMBER_LIGHT, 0.9)


def _levels_plate(ctx, w, h):
    _recess(ctx, 0, 0, w, h)
    _caption(ctx, "INPUT", 23, 12, 5)
    _caption(ctx, "OUTPUT", 67, 12, 5)
    ctx.rectangle(45, 6, 1, 196)
    style.set_colour(ctx, style.STEEL, 0.3)
    ctx.fill()
    _caption(ctx, "DRY-WET", w / 2.0, 270, 4.6)


def _stage_plate(ctx, w, h):
    _recess(ctx, 0, 0, w, h, r=7, base=style.STEEL_DARK, depth=0.25)
    # The floor the positioner stands on.
    _glass(ctx, 17, 52, 266, 177, 6)
    for name, x in STAGE_KNOBS.items():
        lettering.draw_text(ctx, name, x + KNOB_W / 2.0, STAGE_KNOB_Y + KNOB_H + 3.5, 4.4, LIGHT_CAPTION, 0.85)
    lettering.draw_text(ctx, "F-B", 140.5, 282, 4.4, LIGHT_CAPTION, 0.85)
    lettering.draw_text(ctx, "SIM", 277, 244, 4.4, LIGHT_CAPTION, 0.85)


def _positioner_placeholder(ctx, w, h):
    _glass(ctx, 0, 0, w, h, 6)
    ctx.set_dash([4.0, 3.0])
    style.rounded_rect(ctx, 10, 10, w - 20, h - 20, 5)
    style.set_colour(ctx, style.STEEL, 0.9)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.set_dash([])
    lettering.draw_text(ctx, "NO MICROPHONE POSITION", w / 2.0, h / 2.0, 6, style.ALUMINIUM_DARK, 0.9)


def _plate_with_switch(ctx, w, h, title, captions, knob_places):
    _recess(ctx, 0, 0, w, h)
    _caption(ctx, title, w / 2.0 if w < 80 else 40 + lettering.text_width(title, 5.4) / 2.0, 23 if w < 80 else 15, 5.4 if w >= 80 else 4.6)
    for text, (x, y) in zip(captions, knob_places):
        _caption(ctx, text, x + KNOB_W / 2.0, y + KNOB_H + 3.5, 4.4)


def _eq(ctx, w, h, mode):
    _recess(ctx, 0, 0, w, h)
    title = "GUITAR EQ" if mode == "guitar" else "BASS EQ"
    _caption(ctx, title, 40 + lettering.text_width(title, 5.4) / 2.0, 15, 5.4)
    _caption(ctx, "G", 190, 15, 4.6)
    _caption(ctx, "B", 226, 15, 4.6)
    for i, text in enumerate(EQ_BANDS[mode]):
        x = 4 + i * 46
        _caption(ctx, text, x + KNOB_W / 2.0, 40 + KNOB_H + 3.5, 4.6)
    ctx.rectangle(8, 128, w - 16, 1)
    style.set_colour(ctx, style.STEEL, 0.3)
    ctx.fill()
    lettering.draw_text(ctx, "DB", w - 14, 136, 4, CAPTION, 0.8)


@family("hr-section")
def draw_section(ctx, picture):
    w, h = picture.width, picture.height
    part = picture.options["part"]
    if part == "character":
        _character(ctx, w, h, bool(picture.options.get("pentode", False)))
    elif part == "source-panel":
        _source_panel(ctx, w, h, picture.options["source"])
    elif part == "cabinet-placeholder":
        _cabinet_placeholder(ctx, w, h)
    elif part == "user-impulse":
        _user_impulse(ctx, w, h)
    elif part == "levels":
        _levels_plate(ctx, w, h)
    elif part == "stage":
        _stage_plate(ctx, w, h)
    elif part == "positioner-placeholder":
        _positioner_placeholder(ctx, w, h)
    elif part == "low-cut":
        _plate_with_switch(ctx, w, h, "LOW CUT", ["FREQ"], [(4, 40)])
    elif part == "exciter":
        _plate_with_switch(ctx, w, h, "EXCITER", ["GAIN", "FREQ"], [(4, 26), (4, 84)])
    elif part == "compressor":
        _plate_with_switch(ctx, w, h, "COMPRESSOR",
                           ["THRESHOLD", "RATIO", "ATTACK", "RELEASE", "MAKE-UP"],
                           [(8, 26), (58, 26), (108, 26), (8, 84), (58, 84)])
        _caption(ctx, "GR", 199, 21, 4.6)
    elif part == "eq":
        _eq(ctx, w, h, picture.options["mode"])


# ----------------------------------------------------------------------------------------------
@family("hr-compare")
def draw_compare(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    state = int(picture.options["state"])
    held = state in (1, 3)
    lit = state in (2, 3)

    def key(c):
        style.rounded_rect(c, 1, 1, w - 2, h - 2, 5)

    if not held:
        style.soft_shadow(ctx, key, dx=0.0, dy=1.0, spread=1, alpha=0.4)
    key(ctx)
    top, bottom = (style.INK, style.STEEL_DARK) if held else (style.STEEL, style.STEEL_DARK)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    if not held:
        style.highlight_edge(ctx, 6, 1.5, w - 6, 1.5, alpha=0.35)
    style.outline(ctx, key, style.INK, 1.0, 0.9)

    # The lamp: lit while comparing.
    lx, ly = 14.0, h / 2.0
    if lit:
        style.jewel_lamp(ctx, lx, ly, 3.6, style.AMBER)
    else:
        ctx.arc(lx, ly, 3.6, 0, 2 * math.pi)
        ctx.set_source(style.radial(lx, ly, 0, 3.6, [(0, style.STEEL), (1, style.INK)]))
        ctx.fill()
    dy = 0.6 if held else 0.0
    colour = style.AMBER_LIGHT if lit else style.ALUMINIUM
    lettering.draw_text(ctx, "COMPARE", w / 2.0 + 7, h / 2.0 - 4 + dy, 8, colour)
    lettering.draw_text(ctx, "HOLD TO STORE", w / 2.0 + 7, h / 2.0 + 8 + dy, 4, style.ALUMINIUM, 0.9)


# ----------------------------------------------------------------------------------------------
def _key_body(ctx, w, h, radius, pressed):
    """The dark steel body of a small key, sunk while pressed."""
    def body(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, radius)

    body(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.INK if pressed else style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.outline(ctx, body, style.INK, 1.0, 0.9)


def _rocker(ctx, w, h, state):
    """An 18 x 11 on/off rocker with a lamp: off, on (lamp lit), down (pressed)."""
    pressed = state == "down"
    _key_body(ctx, w, h, 2.5, pressed)
    if state == "on":
        style.jewel_lamp(ctx, w - 5.0, h / 2.0, 2.2, style.AMBER)
        lettering.draw_text(ctx, "ON", 6.5, h / 2.0, 3.6, style.AMBER_LIGHT)
    else:
        ctx.arc(w - 5.0, h / 2.0, 2.2, 0, 2 * math.pi)
        style.set_colour(ctx, style.INK)
        ctx.fill()
        lettering.draw_text(ctx, "OFF", 7.0, h / 2.0 + (0.4 if pressed else 0.0), 3.4, style.ALUMINIUM)


def _lever(ctx, w, h, on):
    """A bat-handle toggle: vertical (up when on) or horizontal (right when on)."""
    vertical = h > w
    ctx.arc(w / 2.0, h / 2.0, min(w, h) / 2.0 - 0.3, 0, 2 * math.pi)
    ctx.set_source(style.radial(w / 2.0, h / 2.0, 0, min(w, h) / 2.0, [(0, style.ALUMINIUM_LIGHT), (0.8, style.ALUMINIUM_DARK), (1, style.STEEL)]))
    ctx.fill()
    if vertical:
        tip = (w / 2.0, 3.5) if on else (w / 2.0, h - 3.5)
    else:
        tip = (w - 3.5, h / 2.0) if on else (3.5, h / 2.0)
    ctx.move_to(w / 2.0, h / 2.0)
    ctx.line_to(*tip)
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.set_line_width(2.6)
    ctx.set_line_cap(1)
    ctx.stroke()
    ctx.arc(tip[0], tip[1], 2.6, 0, 2 * math.pi)
    ctx.set_source(style.radial(tip[0], tip[1], 0, 2.6, [(0, style.ALUMINIUM_LIGHT), (1, style.STEEL)], fx=tip[0] - 0.8, fy=tip[1] - 0.8))
    ctx.fill()


def _mute(ctx, w, h, state):
    pressed = state == "down"
    _key_body(ctx, w, h, 3, pressed)
    on = state == "on"
    if on:
        style.glow(ctx, w / 2.0, h / 2.0, w / 2.0, style.RED_LAMP, 0.45)
    lettering.draw_text(ctx, "MUTE", w / 2.0, h / 2.0 + (0.5 if pressed else 0.0), 4.2,
                        style.lighter(style.RED_LAMP, 0.65) if on else style.ALUMINIUM)


def _source_tab(ctx, w, h, text):
    style.rounded_rect(ctx, 0, 0, w, h, 2)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.AMBER_LIGHT), (1, style.AMBER)]))
    ctx.fill()
    style.glow(ctx, w / 2.0, h / 2.0, w / 2.0, style.AMBER, 0.35)
    lettering.draw_text(ctx, text, w / 2.0, h / 2.0, 4, style.INK)


@family("hr-switch")
def draw_switch(ctx, picture):
    w, h = picture.width, picture.height
    kind = picture.options["kind"]
    state = picture.options.get("state", "off")
    if kind == "rocker":
        _rocker(ctx, w, h, state)
    elif kind == "lever":
        _lever(ctx, w, h, state == "on")
    elif kind == "mute":
        _mute(ctx, w, h, state)
    elif kind == "source":
        _source_tab(ctx, w, h, picture.options["text"])
