"""The KS-640 editor page: its background and underlay, and the pictures the page draws or
puts on its switches.

ks640-background (950 x 419): a dark top band (presets, page buttons, compare, routing),
an aluminium body with recessed panels, each under an engraved title, and the strip of the
two channels along the bottom, whose frames the program draws. Options place what the
program's controls sit on, in page coordinates, as the page's layout table has them:
panels [x, y, w, h, title], knobs [x, y, label] (the 40 x 50 knob's top left: a seat for
the program's ring, the label under it), meters [x, y] (level meter scales, 28 x 108),
gain_reduction [x, y] (14 x 105), arrows [x, y, "left" | "right"] (14 x 14 stepper marks),
markings [text, centre x, centre y, size] and lamps [x, y] (small jewel marks).

ks640-underlay (898 x 475): the dark chassis the page sits in.

ks640-part: the smaller pictures, by option kind:
- source-panel (95 x 282; source "none", "factory" or "user"): the cabinet column;
- cabinet-placeholder, positioner-placeholder, user-impulse: what stands in for the cabinet;
- eq (style "guitar" or "bass"): the equaliser's band markings;
- unit (text "DB" or "%"): the small unit mark next to a second-output knob;
- cover: the blank plate over a hidden second-output knob;
- two-state (lit "up" or "down", labels [up, down]): the legend around a lever switch;
- compare (state 0..3): the compare button;
- rocker (state "off", "on" or "down"): a section's on/off switch;
- lever (vertical, on or off): the character and front/back lever;
- slide (horizontal, on or off): the equaliser-mode switch;
- link (state "off", "on" or "down"): the link switch between the two channel strips;
- mute (state "off", "on" or "down"): the mute button;
- strip (text, state "off" or "on", lamp "amber", "red" or "yellow"): a channel strip's button,
  dark with grey lettering when off, its face lit in the lamp's colour when on.
"""

import math

import lettering
import style
from families import vu_meters
from registry import family

BAND = 44            # the dark top band
STRIP_Y = 360        # the channel strip's plate
TITLE_H = 14         # a panel's title bar
PANEL_BASE = style.mix(style.ALUMINIUM, style.ALUMINIUM_DARK, 0.35)
ENGRAVE = style.STEEL_DARK
LIT_ON_METAL = (0.50, 0.18, 0.0)  # a chosen legend on the light panels: amber would not read


def _band(ctx, w):
    style.title_band(ctx, w, BAND, seed=641)
    lettering.draw_text(ctx, "CORVANE", 70, 15, 8, style.ALUMINIUM)
    lettering.draw_text(ctx, "KS-640", 70, 30, 7, style.AMBER)
    for x in (10, w - 10):
        style.screw(ctx, x, 10, 3.2)


def _body(ctx, w, h):
    ctx.rectangle(0, BAND + 1.5, w, h - BAND)
    ctx.set_source(style.brushed(0, BAND, w, h - BAND, style.ALUMINIUM))
    ctx.fill()
    style.grain(ctx, 0, BAND, w, h - BAND, seed=642, density=0.25, alpha=0.05)
    # The channel strip: a darker rail under the frames, with a lip along the bottom.
    ctx.rectangle(0, STRIP_Y, w, h - STRIP_Y)
    ctx.set_source(style.brushed(0, STRIP_Y, w, h - STRIP_Y, style.ALUMINIUM_DARK))
    ctx.fill()
    style.highlight_edge(ctx, 0, STRIP_Y + 0.5, w, STRIP_Y + 0.5, alpha=0.6)
    ctx.rectangle(0, STRIP_Y - 1, w, 1)
    style.set_colour(ctx, style.INK, 0.3)
    ctx.fill()
    for x in (10, w - 10):
        style.screw(ctx, x, h - 9, 3.2)


def _panel(ctx, x, y, w, h, title):
    def well(c):
        style.rounded_rect(c, x, y, w, h, 4)

    # Recessed: a shadow inside the top edge, light along the bottom.
    well(ctx)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.darker(PANEL_BASE, 0.12)), (0.08, PANEL_BASE),
                                                (1, style.lighter(PANEL_BASE, 0.08))]))
    ctx.fill()
    style.grain(ctx, x, y, w, h, seed=int(x * 7 + y), density=0.2, alpha=0.04)
    style.outline(ctx, well, style.STEEL, 1.0, 0.6)
    style.highlight_edge(ctx, x + 4, y + h + 0.8, x + w - 4, y + h + 0.8, alpha=0.6)

    if title:
        ctx.save()
        style.rounded_rect(ctx, x, y, w, TITLE_H, 4)
        ctx.clip()
        ctx.rectangle(x, y, w, TITLE_H)
        ctx.set_source(style.linear(0, y, 0, y + TITLE_H, [(0, style.STEEL), (1, style.STEEL_DARK)]))
        ctx.fill()
        ctx.restore()
        style.highlight_edge(ctx, x + 3, y + 0.7, x + w - 3, y + 0.7, alpha=0.25)
        lettering.draw_text(ctx, title, x + 5 + lettering.text_width(title, 5.5) / 2, y + TITLE_H / 2, 5.5,
                            style.AMBER_LIGHT, weight=0.9)


def _knob(ctx, x, y, label):
    cx, cy = x + 20.0, y + 20.0
    # The scale: ticks from 7 to 5 o'clock, the ring the program draws lies inside them.
    for i in range(11):
        angle = math.radians(-135 + 27 * i)
        inner, outer = 19.2, 21.0 if i in (0, 5, 10) else 20.2
        ctx.move_to(cx + math.sin(angle) * inner, cy - math.cos(angle) * inner)
        ctx.line_to(cx + math.sin(angle) * outer, cy - math.cos(angle) * outer)
    style.set_colour(ctx, ENGRAVE, 0.8)
    ctx.set_line_width(0.8)
    ctx.stroke()
    # The seat and the black knob with its steel cap; the program draws its pointer.
    ctx.arc(cx, cy, 15.2, 0, 2 * math.pi)
    style.set_colour(ctx, style.INK, 0.35)
    ctx.fill()
    style.knob(ctx, cx, cy, 13.0, angle=None)
    if label:
        lettering.engraved(ctx, label, cx, y + 46.5, 4.6, ENGRAVE, light_alpha=0.5)


def _arrow(ctx, x, y, direction):
    cx, cy = x + 7.0, y + 7.0
    ctx.arc(cx, cy, 6.5, 0, 2 * math.pi)
    ctx.set_source(style.radial(cx, cy, 0, 6.5, [(0, style.STEEL), (1, style.STEEL_DARK)], fx=cx - 2, fy=cy - 2))
    ctx.fill()
    d = -1.0 if direction == "left" else 1.0
    ctx.move_to(cx + 2.6 * d, cy)
    ctx.line_to(cx - 1.8 * d, cy - 3.0)
    ctx.line_to(cx - 1.8 * d, cy + 3.0)
    ctx.close_path()
    style.set_colour(ctx, style.AMBER)
    ctx.fill()


def _meter_scale(ctx, x, y, level):
    ctx.save()
    ctx.translate(x, y)
    if level:
        vu_meters._level_background(ctx, 28, 108)
    else:
        vu_meters._gain_reduction_background(ctx, 14, 105)
    ctx.restore()


def _display(ctx, x, y, w, h):
    """The dark glass behind the channel's cabinet and microphone names."""
    style.rounded_rect(ctx, x, y, w, h, 3)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.INK), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.highlight_edge(ctx, x + 3, y + h + 0.5, x + w - 3, y + h + 0.5, alpha=0.4)


def _window(ctx, x, y, w, h):
    """A light plate let into the top band, under the routing pictures."""
    style.rounded_rect(ctx, x, y, w, h, 3)
    ctx.set_source(style.brushed(x, y, w, h, style.ALUMINIUM))
    ctx.fill()
    style.rounded_rect(ctx, x, y, w, h, 3)
    style.set_colour(ctx, style.INK, 0.9)
    ctx.set_line_width(1.0)
    ctx.stroke()


@family("ks640-background")
def draw_background(ctx, picture):
    w, h = picture.width, picture.height
    options = picture.options
    _band(ctx, w)
    _body(ctx, w, h)
    for x, y, pw, ph, title in options.get("panels", []):
        _panel(ctx, x, y, pw, ph, title)
    for x, y, label in options.get("knobs", []):
        _knob(ctx, x, y, label)
    for x, y in options.get("meters", []):
        _meter_scale(ctx, x, y, True)
    for x, y in options.get("gain_reduction", []):
        _meter_scale(ctx, x, y, False)
    for x, y, direction in options.get("arrows", []):
        _arrow(ctx, x, y, direction)
    for x, y, dw, dh in options.get("displays", []):
        _display(ctx, x, y, dw, dh)
    for x, y, ww, wh in options.get("windows", []):
        _window(ctx, x, y, ww, wh)
    for text, cx, cy, size in options.get("markings", []):
        on_band = cy < BAND
        lettering.engraved(ctx, text, cx, cy, size, style.ALUMINIUM_DARK if on_band else ENGRAVE,
                           light_alpha=0.1 if on_band else 0.5)


@family("ks640-underlay")
def draw_underlay(ctx, picture):
    w, h = picture.width, picture.height
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.brushed(0, 0, w, h, style.STEEL_DARK))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=643, density=0.3, alpha=0.06)


# --- The smaller pictures ---------------------------------------------------------------------

def _plate(ctx, w, h, base=style.STEEL_DARK, radius=4.0):
    def shape(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, radius)

    shape(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.lighter(base, 0.12)), (1, style.darker(base, 0.25))]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=int(w * 13 + h), density=0.3, alpha=0.05)
    style.outline(ctx, shape, style.INK, 1.0, 0.9)
    style.highlight_edge(ctx, radius, 1.2, w - radius, 1.2, alpha=0.25)


def _source_panel(ctx, w, h, source):
    _plate(ctx, w, h)
    # Labels under the three source buttons, the chosen one lit.
    names = [("GTR", 20.0, "factory"), ("BASS", 48.0, "factory"), ("USER", 74.0, "user")]
    for text, cx, kind in names:
        lettering.draw_text(ctx, text, cx, 21.0, 4.0, style.ALUMINIUM_LIGHT if source != "none" else style.ALUMINIUM, weight=0.7)
    # The cabinet window and the microphone window.
    for y, wh in ((28.0, 84.0), (128.0, 84.0)):
        style.rounded_rect(ctx, 7, y, w - 14, wh, 3)
        style.set_colour(ctx, style.INK, 0.85)
        ctx.fill()
        style.highlight_edge(ctx, 9, y + wh + 0.5, w - 9, y + wh + 0.5, alpha=0.2)
    lettering.draw_text(ctx, "CABINET", w / 2, 120.0, 4.2, style.ALUMINIUM, weight=0.7)
    lettering.draw_text(ctx, "MIC", w / 2, 220.0, 4.2, style.ALUMINIUM, weight=0.7)
    # The source lamp: amber for the factory cabinets, blue for a user impulse, dark for none.
    colour = {"factory": style.AMBER, "user": vu_meters.ICE}.get(source)
    if colour is None:
        ctx.arc(w / 2, 250.0, 4.0, 0, 2 * math.pi)
        style.set_colour(ctx, style.INK)
        ctx.fill()
    else:
        style.jewel_lamp(ctx, w / 2, 250.0, 3.5, colour)
    lettering.draw_text(ctx, {"factory": "FACTORY", "user": "USER IR"}.get(source, "NO SOURCE"), w / 2, 266.0, 4.0,
                        style.ALUMINIUM_LIGHT if colour else style.ALUMINIUM, weight=0.7)


def _question_plate(ctx, w, h, text):
    style.rounded_rect(ctx, 1, 1, w - 2, h - 2, 4)
    style.set_colour(ctx, style.STEEL_DARK, 0.9)
    ctx.fill()
    style.rounded_rect(ctx, 1, 1, w - 2, h - 2, 4)
    ctx.set_dash([3.0, 2.0])
    style.set_colour(ctx, style.ALUMINIUM_DARK, 0.8)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.set_dash([])
    lettering.draw_text(ctx, "?", w / 2, h / 2 - 4, min(w, h) * 0.3, style.AMBER)
    lettering.draw_text(ctx, text, w / 2, h - 9, 4.2, style.ALUMINIUM, weight=0.7)


def _user_impulse(ctx, w, h):
    _plate(ctx, w, h, style.STEEL)
    # A decaying impulse on a small screen.
    style.rounded_rect(ctx, 5, 6, w - 10, h - 22, 2)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    base = 6 + (h - 22) / 2
    ctx.move_to(8, base)
    for i in range(int(w - 16)):
        t = i / (w - 16)
        ctx.line_to(8 + i, base - math.sin(i * 1.3) * (h - 28) / 2 * math.exp(-5 * t))
    style.set_colour(ctx, vu_meters.ICE)
    ctx.set_line_width(0.9)
    ctx.stroke()
    lettering.draw_text(ctx, "USER IR", w / 2, h - 8, 4.4, style.AMBER_LIGHT, weight=0.8)


def _eq(ctx, w, h, kind):
    # Over the whole equaliser panel: the mode beside its switch in the title bar (lit), the
    # band frequencies under the two rows of gain knobs.
    lit, unlit = style.AMBER_LIGHT, style.ALUMINIUM
    lettering.draw_text(ctx, "GTR", 31, 7, 4.0, lit if kind == "guitar" else unlit, weight=0.8)
    lettering.draw_text(ctx, "BASS", 79, 7, 4.0, lit if kind == "bass" else unlit, weight=0.8)
    bands = ["80", "240", "750", "2K2", "6K6"] if kind == "guitar" else ["40", "120", "400", "1K2", "4K"]
    positions = [(24, 69), (70, 69), (116, 69), (47, 129), (93, 129)]
    for text, (cx, cy) in zip(bands, positions):
        lettering.engraved(ctx, text + ("" if "K" in text else "HZ"), cx, cy, 4.2, ENGRAVE, light_alpha=0.5)


def _unit(ctx, w, h, text):
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 2)
    style.set_colour(ctx, style.INK, 0.85)
    ctx.fill()
    lettering.draw_text(ctx, text, w / 2, h / 2, h * 0.55, style.AMBER, weight=0.8)


def _cover(ctx, w, h):
    _plate(ctx, w, h, style.ALUMINIUM_DARK, radius=5)
    for x, y in ((6, 6), (w - 6, 6), (6, h - 6), (w - 6, h - 6)):
        style.screw(ctx, x, y, 2.4)
    lettering.draw_text(ctx, "OUT 2", w / 2, h / 2 - 4, 5, style.INK)
    lettering.draw_text(ctx, "OFF", w / 2, h / 2 + 6, 5, style.INK)


def _two_state(ctx, w, h, lit, labels):
    up, down = labels
    for text, y, on in ((up, 6, lit == "up"), (down, h - 6, lit == "down")):
        lettering.draw_text(ctx, text, 9, y, 3.6, LIT_ON_METAL if on else style.STEEL_DARK, weight=0.75)
    # The slot the lever runs in, and a lamp beside the chosen side.
    style.rounded_rect(ctx, 18, 1, 9, h - 2, 3)
    style.set_colour(ctx, style.INK, 0.85)
    ctx.fill()
    style.jewel_lamp(ctx, 36, 6 if lit == "up" else h - 6, 2.0, style.AMBER)


def _compare(ctx, w, h, state):
    pressed = state in (1, 3)
    on = state in (2, 3)

    def key(c):
        style.rounded_rect(c, 1, 1, w - 2, h - 2, 6)

    style.soft_shadow(ctx, key, dx=0, dy=0.5 if pressed else 1.5, spread=2, alpha=0.4)
    key(ctx)
    top, bottom = (style.STEEL_DARK, style.INK) if pressed else (style.STEEL, style.STEEL_DARK)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    style.outline(ctx, key, style.INK, 1.0, 0.9)
    if not pressed:
        style.highlight_edge(ctx, 7, 2, w - 7, 2, alpha=0.3)
    dy = 0.8 if pressed else 0.0
    style.jewel_lamp(ctx, 16, h / 2 + dy, 4.0, style.RED_LAMP if on else style.darker(style.RED_LAMP, 0.7))
    lettering.draw_text(ctx, "COMPARE", 62, h / 2 + dy, 7, style.AMBER_LIGHT if on else style.AMBER)


def _rocker(ctx, w, h, state):
    on = state != "off"
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 2.5)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    # The rocker's lit half: the right one when on.
    x = w / 2 if on else 1.5
    style.rounded_rect(ctx, x, 1.5, w / 2 - 1.5, h - 3, 2)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.ALUMINIUM_LIGHT if state != "down" else style.ALUMINIUM),
                                             (1, style.ALUMINIUM_DARK)]))
    ctx.fill()
    lamp_x = w / 4 if on else 3 * w / 4
    ctx.arc(lamp_x, h / 2, 2.0, 0, 2 * math.pi)
    style.set_colour(ctx, style.AMBER if on else style.darker(style.AMBER, 0.75))
    ctx.fill()
    if on:
        style.glow(ctx, lamp_x, h / 2, 4.0, style.AMBER, 0.5)


def _lever(ctx, w, h, on, vertical):
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, min(w, h) / 2.2)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    if vertical:
        cy = 6.0 if on else h - 6.0
        ctx.arc(w / 2, cy, w / 2 - 1, 0, 2 * math.pi)
        ctx.set_source(style.radial(w / 2, cy, 0, w / 2, [(0, style.ALUMINIUM_LIGHT), (1, style.STEEL)], fx=w / 2 - 1.5, fy=cy - 1.5))
    else:
        cx = w - 6.0 if on else 6.0
        ctx.arc(cx, h / 2, h / 2 - 1, 0, 2 * math.pi)
        ctx.set_source(style.radial(cx, h / 2, 0, h / 2, [(0, style.ALUMINIUM_LIGHT), (1, style.STEEL)], fx=cx - 1.5, fy=h / 2 - 1.5))
    ctx.fill()


def _link(ctx, w, h, state):
    on = state != "off"

    def key(c):
        style.rounded_rect(c, 1, 1, w - 2, h - 2, 4)

    key(ctx)
    top, bottom = (style.STEEL_DARK, style.INK) if state == "down" else (style.STEEL, style.STEEL_DARK)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, top), (1, bottom)]))
    ctx.fill()
    style.outline(ctx, key, style.INK, 1.0, 0.9)
    colour = style.AMBER_LIGHT if on else style.ALUMINIUM
    # Two chain links, joined when linked.
    gap = 0.0 if on else 2.5
    for cx in (w / 2 - 5 - gap, w / 2 + 5 + gap):
        style.rounded_rect(ctx, cx - 5, h / 2 - 3 - 3, 10, 6, 3)
        style.set_colour(ctx, colour)
        ctx.set_line_width(1.3)
        ctx.stroke()
    lettering.draw_text(ctx, "LINK", w / 2, h - 5, 4.0, colour, weight=0.7)
    if on:
        style.glow(ctx, w / 2, h / 2 - 3, 10, style.AMBER, 0.25)


def _mute(ctx, w, h, state):
    on = state != "off"
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 3)
    colour = style.darker(style.RED_LAMP, 0.25) if on else style.STEEL_DARK
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.lighter(colour, 0.2)), (1, style.darker(colour, 0.35 if state == "down" else 0.2))]))
    ctx.fill()
    style.rounded_rect(ctx, 0.5, 0.5, w - 1, h - 1, 3)
    style.set_colour(ctx, style.INK)
    ctx.set_line_width(1.0)
    ctx.stroke()
    lettering.draw_text(ctx, "M", w / 2, h / 2, 6, (1.0, 1.0, 1.0) if on else style.ALUMINIUM)
    if on:
        style.glow(ctx, w / 2, h / 2, w / 2, style.RED_LAMP, 0.3)


STRIP_LAMPS = {"amber": style.AMBER, "red": style.RED_LAMP, "yellow": (1.0, 0.84, 0.2)}


def _strip(ctx, w, h, text, on, lamp):
    def key(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1, h - 1, 3)

    key(ctx)
    if on:
        colour = STRIP_LAMPS[lamp]
        ctx.set_source(style.linear(0, 0, 0, h, [(0, style.lighter(colour, 0.45)), (0.5, colour), (1, style.darker(colour, 0.2))]))
    else:
        ctx.set_source(style.linear(0, 0, 0, h, [(0, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.outline(ctx, key, style.INK, 1.0, 0.9)
    style.highlight_edge(ctx, 3, 1.2, w - 3, 1.2, alpha=0.5 if on else 0.25)
    size = min(h * 0.5, 0.78 * w / lettering.text_width(text, 1.0))
    lettering.draw_text(ctx, text, w / 2.0, h / 2.0, size, style.INK if on else style.ALUMINIUM_LIGHT)


@family("ks640-part")
def draw_part(ctx, picture):
    w, h = picture.width, picture.height
    o = picture.options
    kind = o["kind"]
    if kind == "source-panel":
        _source_panel(ctx, w, h, o["source"])
    elif kind == "cabinet-placeholder":
        _question_plate(ctx, w, h, "NO CAB")
    elif kind == "positioner-placeholder":
        _question_plate(ctx, w, h, "NO MICROPHONE FOR THIS SOURCE")
    elif kind == "user-impulse":
        _user_impulse(ctx, w, h)
    elif kind == "eq":
        _eq(ctx, w, h, o["style"])
    elif kind == "unit":
        _unit(ctx, w, h, o["text"])
    elif kind == "cover":
        _cover(ctx, w, h)
    elif kind == "two-state":
        _two_state(ctx, w, h, o["lit"], o["labels"])
    elif kind == "compare":
        _compare(ctx, w, h, int(o["state"]))
    elif kind == "rocker":
        _rocker(ctx, w, h, o["state"])
    elif kind == "lever":
        _lever(ctx, w, h, bool(o["on"]), True)
    elif kind == "slide":
        _lever(ctx, w, h, bool(o["on"]), False)
    elif kind == "link":
        _link(ctx, w, h, o["state"])
    elif kind == "mute":
        _mute(ctx, w, h, o["state"])
    elif kind == "strip":
        _strip(ctx, w, h, o["text"], o["state"] == "on", o["lamp"])
    else:
        raise ValueError(f"{picture.name}: unknown kind {kind!r}")
