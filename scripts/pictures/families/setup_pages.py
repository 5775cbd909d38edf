"""The set-up page: its two backgrounds and the KS-640 routing pictures.

Backgrounds (family setup-background): a dark band along the top carries the page title,
which the program draws in white with its baseline at y 60, and the close button; below it a
light aluminium plate takes the rows, drawn by the program in dark text from y 64 on.

Routing pictures (family setup-routing, options part and mode): drawn one on top of the other
on the plate, with transparency: the input picture (how the two inputs feed channels A and B),
the channel blocks, the jacks with their markings, and the output picture (how the channels
reach the two outputs).
"""

import math

import lettering
import style
from registry import family

BAND = 62            # the dark title band; the rows start at y 64
LIP = 8              # aluminium lip along the bottom edge
SIGNAL = style.darker(style.AMBER, 0.3)
WIRE = style.STEEL

# Routing geometry (147 x 46)
IN_X, OUT_X = 17.0, 130.0          # jack centres
ROW_Y = (13.0, 33.0)               # channel A and B, input and output 1 and 2
BOX_X0, BOX_X1 = 58.0, 88.0        # channel blocks
BOX_H = 14.0
JACK_R = 4.5


@family("setup-background")
def draw_background(ctx, picture):
    w, h = picture.width, picture.height

    # The plate.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.brushed(0, 0, w, h, style.ALUMINIUM))
    ctx.fill()
    style.grain(ctx, 0, BAND, w, h - BAND, seed=53, density=0.3, alpha=0.05)

    # The title band, with a thin amber rule under it.
    style.title_band(ctx, w, BAND, seed=17)
    lettering.draw_text(ctx, "CORVANE", w / 2.0, 22, 9, style.ALUMINIUM_DARK)
    for x in (12, w - 12):
        style.screw(ctx, x, 12, 4)

    # The lip along the bottom.
    ctx.rectangle(0, h - LIP, w, LIP)
    ctx.set_source(style.brushed(0, h - LIP, w, LIP, style.ALUMINIUM_DARK))
    ctx.fill()
    style.highlight_edge(ctx, 0, h - LIP + 0.5, w, h - LIP + 0.5, alpha=0.5)
    for x in (12, w - 12):
        style.screw(ctx, x, h - LIP - 10, 3.5)


def _wire(ctx, points, active=True):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    style.set_colour(ctx, SIGNAL if active else WIRE, 1.0 if active else 0.5)
    ctx.set_line_width(1.6 if active else 1.0)
    ctx.set_line_join(1)
    ctx.set_line_cap(1)
    ctx.stroke()


def _node(ctx, x, y, r=1.8):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    style.set_colour(ctx, SIGNAL)
    ctx.fill()


def _feed(ctx, jack, channel):
    """An input jack to a channel block, bending half way."""
    y0, y1 = ROW_Y[jack], ROW_Y[channel]
    bend = 36.0 if jack == channel else 30.0 + 6.0 * channel
    _wire(ctx, [(IN_X + JACK_R, y0), (bend, y0), (bend + abs(y1 - y0) * 0.4, y1), (BOX_X0, y1)])


def _input(ctx, mode):
    if mode in (0, 1):
        jack = mode
        _feed(ctx, jack, 0)
        _feed(ctx, jack, 1)
        _node(ctx, 30.0, ROW_Y[jack])
        # The unused input stays visible but dark.
        other = 1 - jack
        _wire(ctx, [(IN_X + JACK_R, ROW_Y[other]), (IN_X + 10, ROW_Y[other])], active=False)
    else:
        _feed(ctx, 0, 0)
        _feed(ctx, 1, 1)
    if mode >= 3:
        # Stereo: the two channels are linked and follow each other.
        cx = (BOX_X0 + BOX_X1) / 2.0
        for dx in (-3.0, 3.0):
            _wire(ctx, [(cx + dx, ROW_Y[0] + BOX_H / 2.0), (cx + dx, ROW_Y[1] - BOX_H / 2.0)])


def _output(ctx, mode):
    a, b = ROW_Y
    start = BOX_X1
    end = OUT_X - JACK_R
    if mode == 0:
        _wire(ctx, [(start, a), (end, a)])
        _wire(ctx, [(start, b), (end, b)])
    elif mode == 1:
        # Mix: both channels summed, the sum on both outputs.
        sx, sy = 108.0, (a + b) / 2.0
        _wire(ctx, [(start, a), (98.0, a), (sx - 4.0, sy)])
        _wire(ctx, [(start, b), (98.0, b), (sx - 4.0, sy)])
        _wire(ctx, [(sx + 4.0, sy), (118.0, a), (end, a)])
        _wire(ctx, [(sx + 4.0, sy), (118.0, b), (end, b)])
        ctx.arc(sx, sy, 4.5, 0, 2 * math.pi)
        style.set_colour(ctx, style.ALUMINIUM_LIGHT)
        ctx.fill_preserve()
        style.set_colour(ctx, SIGNAL)
        ctx.set_line_width(1.2)
        ctx.stroke()
        _wire(ctx, [(sx - 2.2, sy), (sx + 2.2, sy)])
        _wire(ctx, [(sx, sy - 2.2), (sx, sy + 2.2)])
    else:
        # Pan: each channel placed between the two outputs.
        for y in (a, b):
            _wire(ctx, [(start, y), (100.0, y)])
            _node(ctx, 100.0, y)
            _wire(ctx, [(100.0, y), (116.0, a), (end, a)])
            _wire(ctx, [(100.0, y), (116.0, b), (end, b)])


def _channels(ctx):
    for i, y in enumerate(ROW_Y):
        def box(c, y=y):
            style.rounded_rect(c, BOX_X0, y - BOX_H / 2.0, BOX_X1 - BOX_X0, BOX_H, 2.5)

        style.soft_shadow(ctx, box, dx=0.0, dy=1.0, spread=2, alpha=0.3)
        box(ctx)
        ctx.set_source(style.linear(0, y - BOX_H / 2.0, 0, y + BOX_H / 2.0, [(0, style.STEEL), (1, style.STEEL_DARK)]))
        ctx.fill()
        style.outline(ctx, box, style.INK, 0.8, 0.9)
        lettering.draw_text(ctx, "AB"[i], (BOX_X0 + BOX_X1) / 2.0, y, 7, style.AMBER_LIGHT)


def _jack(ctx, x, y):
    ctx.arc(x, y, JACK_R, 0, 2 * math.pi)
    ctx.set_source(style.radial(x, y, 0, JACK_R, [(0, style.ALUMINIUM_LIGHT), (0.75, style.ALUMINIUM_DARK), (1, style.STEEL)],
                                fx=x - 1.5, fy=y - 1.5))
    ctx.fill()
    ctx.arc(x, y, JACK_R * 0.45, 0, 2 * math.pi)
    style.set_colour(ctx, style.INK)
    ctx.fill()


def _jacks(ctx):
    for i, y in enumerate(ROW_Y):
        _jack(ctx, IN_X, y)
        _jack(ctx, OUT_X, y)
        lettering.draw_text(ctx, str(i + 1), IN_X - 11, y, 5, style.STEEL_DARK)
        lettering.draw_text(ctx, str(i + 1), OUT_X + 11, y, 5, style.STEEL_DARK)
    lettering.draw_text(ctx, "IN", IN_X, 41.0, 5, style.STEEL_DARK)
    lettering.draw_text(ctx, "OUT", OUT_X, 41.0, 5, style.STEEL_DARK)


@family("setup-routing")
def draw_routing(ctx, picture):
    part = picture.options["part"]
    if part == "input":
        _input(ctx, int(picture.options["mode"]))
    elif part == "output":
        _output(ctx, int(picture.options["mode"]))
    elif part == "channels":
        _channels(ctx)
    else:
        _jacks(ctx)
