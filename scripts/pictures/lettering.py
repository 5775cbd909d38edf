"""A small stroke alphabet for markings drawn into pictures (plates, labels).

Pictures carry no typeface so that they draw the same on every machine. Glyphs sit on a grid
4 units wide and 6 high (y downwards); size is the height of a capital in pixels.
"""

import cairo

_O = [[(0, 0), (4, 0), (4, 6), (0, 6), (0, 0)]]
_S = [[(4, 0), (0, 0), (0, 3), (4, 3), (4, 6), (0, 6)]]
_P = [[(0, 6), (0, 0), (4, 0), (4, 3), (0, 3)]]

GLYPHS = {
    " ": [],
    "-": [[(1, 3), (3, 3)]],
    "%": [[(4, 0), (0, 6)], [(0, 0), (1.3, 0), (1.3, 1.3), (0, 1.3), (0, 0)], [(2.7, 4.7), (4, 4.7), (4, 6), (2.7, 6), (2.7, 4.7)]],
    "?": [[(0, 1), (0, 0), (4, 0), (4, 3), (2, 3), (2, 4.2)], [(2, 5.6), (2, 6)]],
    "&": [[(4, 6), (0.8, 2.2), (0.8, 0.8), (1.6, 0), (2.6, 0.8), (2.6, 1.8), (0, 4.2), (0, 5.4), (1, 6), (2.4, 6), (4, 3.8)]],
    "x": [[(0.6, 2.6), (3.4, 6)], [(3.4, 2.6), (0.6, 6)]],
    "0": _O,
    "1": [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "2": [[(0, 0), (4, 0), (4, 3), (0, 3), (0, 6), (4, 6)]],
    "3": [[(0, 0), (4, 0), (4, 6), (0, 6)], [(1, 3), (4, 3)]],
    "4": [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    "5": _S,
    "6": [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (0, 3)]],
    "7": [[(0, 0), (4, 0), (2, 6)]],
    "8": _O + [[(0, 3), (4, 3)]],
    "9": [[(4, 3), (0, 3), (0, 0), (4, 0), (4, 6), (0, 6)]],
    "A": [[(0, 6), (0, 1.5), (1.5, 0), (2.5, 0), (4, 1.5), (4, 6)], [(0, 3.5), (4, 3.5)]],
    "B": [[(0, 3), (3, 3), (4, 2), (4, 1), (3, 0), (0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3)]],
    "C": [[(4, 0), (0, 0), (0, 6), (4, 6)]],
    "D": [[(0, 0), (2.5, 0), (4, 1.5), (4, 4.5), (2.5, 6), (0, 6), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "G": [[(4, 0), (0, 0), (0, 6), (4, 6), (4, 3), (2, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "I": [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    "J": [[(4, 0), (4, 6), (0, 6), (0, 4)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.6), (4, 6)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": _O,
    "P": _P,
    "Q": _O + [[(2.5, 4.5), (4, 6)]],
    "R": _P + [[(1.5, 3), (4, 6)]],
    "S": _S,
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 6), (4, 6), (4, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    "X": [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    "Y": [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
}

ADVANCE = 5.6  # glyph width plus spacing, in grid units
NARROW = {" ": 3.0, "1": 4.6, "I": 4.6, "-": 5.0}


def _advance(char):
    return NARROW.get(char, ADVANCE)


def text_width(text, size):
    unit = size / 6.0
    return (sum(_advance(c) for c in text) - (ADVANCE - 4)) * unit if text else 0.0


def _path(ctx, text, x, y, size):
    unit = size / 6.0
    pen = x
    for char in text:
        for line in GLYPHS[char]:
            ctx.move_to(pen + line[0][0] * unit, y + line[0][1] * unit)
            for px, py in line[1:]:
                ctx.line_to(pen + px * unit, y + py * unit)
        pen += _advance(char) * unit


def draw_text(ctx, text, cx, cy, size, colour, alpha=1.0, weight=None):
    """Text centred on (cx, cy)."""
    _stroke(ctx, text, cx, cy, size, colour, alpha, weight)


def unlit_segments(ctx, text, cx, cy, size, colour, alpha):
    """The faint unlit segments of a display: a texture, not text to be read, so the contrast
    check (scripts/text_contrast.py) leaves it out."""
    _stroke(ctx, text, cx, cy, size, colour, alpha, None)


def _stroke(ctx, text, cx, cy, size, colour, alpha, weight):
    x = cx - text_width(text, size) / 2.0
    y = cy - size / 2.0
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(weight if weight is not None else max(0.6, size * 0.16))
    _path(ctx, text, x, y, size)
    ctx.set_source_rgba(colour[0], colour[1], colour[2], alpha)
    ctx.stroke()
    ctx.restore()


def engraved(ctx, text, cx, cy, size, colour, light_alpha=0.45):
    """Text cut into a plate: a light edge below, then the letters."""
    draw_text(ctx, text, cx, cy + 0.6, size, (1.0, 1.0, 1.0), light_alpha)
    draw_text(ctx, text, cx, cy, size, colour)
