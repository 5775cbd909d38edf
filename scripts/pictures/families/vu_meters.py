"""VU meters of the editor pages: a column of ten LED segments behind a dark window.

Options: meter ("level": 28 x 108, segments counted from the bottom; "gain-reduction":
14 x 105, segments counted from the top), and for a bar picture bar (0 to 9) and, on a level
meter, set (0: green rising to amber and red; 1: ice blue with a red top). Without a bar the
picture is the meter's opaque background with every segment dark; a bar picture is a
transparent overlay of the same size holding only its lit segments.

A level bar k lights segments 0 to k, except bar 9, which lights only the top (clip)
segment: the program draws bar 8 over it at full scale. A gain-reduction bar k lights the
segments 0 to k from the top.
"""

import lettering
import style
from registry import family

SEGMENTS = 10

GREEN = (0.35, 0.92, 0.30)
ICE = (0.55, 0.85, 1.00)
YELLOW = (1.00, 0.86, 0.20)

# Level meter layout: the LED window on the left, the dB marks on the right.
LEVEL_WINDOW = (3.0, 3.0, 12.0, 102.0)    # x, y, w, h
LEVEL_MARKS = ["36", "30", "24", "18", "15", "12", "9", "6", "3", "0"]
# Gain-reduction meter layout: a narrow window above its marking.
GR_WINDOW = (2.5, 2.5, 9.0, 92.0)

SEGMENT_GAP = 2.2
SIDE_GAP = 1.8


def _segment_rects(window, from_top):
    x, y, w, h = window
    pitch = (h - SIDE_GAP) / SEGMENTS
    rects = []
    for i in range(SEGMENTS):
        slot = i if from_top else SEGMENTS - 1 - i
        rects.append((x + SIDE_GAP, y + SIDE_GAP + slot * pitch, w - 2 * SIDE_GAP, pitch - SEGMENT_GAP))
    return rects


def _level_colour(index, colour_set):
    if index == SEGMENTS - 1:
        return style.RED_LAMP
    if colour_set == 1:
        return ICE
    if index >= 8:
        return style.AMBER
    if index >= 6:
        return YELLOW
    return GREEN


def _gain_reduction_colour(index):
    return style.AMBER if index < 7 else style.RED_LAMP


def _panel(ctx, w, h, window):
    # Kept dark from top to bottom, so the light marks beside the window read.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.lighter(style.STEEL_DARK, 0.1)), (1, style.darker(style.STEEL_DARK, 0.25))]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, h, seed=int(w * 3 + h), density=0.4, alpha=0.05)
    style.highlight_edge(ctx, 0, 0.5, w, 0.5, alpha=0.35)
    x, y, ww, wh = window

    def glass(c):
        style.rounded_rect(c, x, y, ww, wh, 1.5)

    # The window sits below the panel: dark edge above, light edge below.
    glass(ctx)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    style.highlight_edge(ctx, x + 1, y + wh + 0.5, x + ww - 1, y + wh + 0.5, alpha=0.2)


def _dark_segment(ctx, rect, colour):
    x, y, w, h = rect
    ctx.rectangle(x, y, w, h)
    style.set_colour(ctx, style.darker(colour, 0.78))
    ctx.fill()
    ctx.rectangle(x, y, w, 0.6)
    ctx.set_source_rgba(1, 1, 1, 0.05)
    ctx.fill()


def _lit_segment(ctx, rect, colour):
    x, y, w, h = rect
    # Light spills onto the window around the segment.
    ctx.rectangle(x - 1.2, y - 1.0, w + 2.4, h + 2.0)
    ctx.set_source(style.radial(x + w / 2, y + h / 2, 0, w * 0.85,
                                [(0, colour, 0.45), (1, colour, 0.0)]))
    ctx.fill()
    ctx.rectangle(x, y, w, h)
    ctx.set_source(style.linear(x, y, x, y + h, [(0, style.lighter(colour, 0.55)), (0.5, colour), (1, style.darker(colour, 0.15))]))
    ctx.fill()
    ctx.rectangle(x + 0.6, y + 0.4, w - 1.2, 0.8)
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.fill()


def _level_background(ctx, w, h):
    _panel(ctx, w, h, LEVEL_WINDOW)
    rects = _segment_rects(LEVEL_WINDOW, from_top=False)
    for index, rect in enumerate(rects):
        _dark_segment(ctx, rect, _level_colour(index, 0))
        x, y, sw, sh = rect
        mark_x = LEVEL_WINDOW[0] + LEVEL_WINDOW[2] + 6.3
        lettering.draw_text(ctx, LEVEL_MARKS[index], mark_x, y + sh / 2, 4.2,
                            style.lighter(style.RED_LAMP, 0.45) if index == SEGMENTS - 1 else style.ALUMINIUM, weight=0.75)


def _gain_reduction_background(ctx, w, h):
    _panel(ctx, w, h, GR_WINDOW)
    for index, rect in enumerate(_segment_rects(GR_WINDOW, from_top=True)):
        _dark_segment(ctx, rect, _gain_reduction_colour(index))
    lettering.draw_text(ctx, "GR", w / 2, h - 5.0, 4.2, style.AMBER, weight=0.75)


def _level_bar(ctx, bar, colour_set):
    rects = _segment_rects(LEVEL_WINDOW, from_top=False)
    lit = [SEGMENTS - 1] if bar == SEGMENTS - 1 else range(bar + 1)
    for index in lit:
        _lit_segment(ctx, rects[index], _level_colour(index, colour_set))


def _gain_reduction_bar(ctx, bar):
    rects = _segment_rects(GR_WINDOW, from_top=True)
    for index in range(bar + 1):
        _lit_segment(ctx, rects[index], _gain_reduction_colour(index))


@family("vu-meter")
def draw(ctx, picture):
    options = picture.options
    level = options["meter"] == "level"
    bar = options.get("bar")
    if bar is None:
        if level:
            _level_background(ctx, picture.width, picture.height)
        else:
            _gain_reduction_background(ctx, picture.width, picture.height)
    elif level:
        _level_bar(ctx, bar, options.get("set", 0))
    else:
        _gain_reduction_bar(ctx, bar)
