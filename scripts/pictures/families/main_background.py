"""The main window's background: the front panel of the unit, shown while no page is open.

The status text of the window is drawn by the program in white over the dark display window
in the middle, so that window must stay dark and centred (the text box is 350 x 80 pixels
centred in the picture).
"""

import lettering
import style
from registry import family

BAND = 46            # height of the brushed top band carrying the name
LIP = 10             # aluminium lip along the bottom edge
DISPLAY_W, DISPLAY_H = 384, 112
VENT_COUNT = 11


def _panel(ctx, w, h):
    style.plate(ctx, 0, 0, w, h, style.STEEL_DARK, seed=31)


def _top_band(ctx, w):
    style.plate(ctx, 0, 0, w, BAND, style.ALUMINIUM, seed=7, density=0.4, alpha=0.06)
    style.highlight_edge(ctx, 0, 0.5, w, 0.5, alpha=0.7)
    ctx.rectangle(0, BAND, w, 2)
    style.set_colour(ctx, style.INK, 0.6)
    ctx.fill()
    lettering.engraved(ctx, "CORVANE", w / 2.0, BAND / 2.0 - 1, 13, style.STEEL_DARK)
    for x in (14, w - 14):
        style.screw(ctx, x, BAND / 2.0, 4.5)


def _display(ctx, w, h):
    x = (w - DISPLAY_W) / 2.0
    y = (h - DISPLAY_H) / 2.0

    def bezel(c):
        style.rounded_rect(c, x - 5, y - 5, DISPLAY_W + 10, DISPLAY_H + 10, 10)

    def glass(c):
        style.rounded_rect(c, x, y, DISPLAY_W, DISPLAY_H, 7)

    style.soft_shadow(ctx, bezel, dx=0.0, dy=2.0, spread=3, alpha=0.4)
    bezel(ctx)
    ctx.set_source(style.linear(0, y - 5, 0, y + DISPLAY_H + 5,
                                [(0, style.ALUMINIUM_DARK), (0.5, style.STEEL), (1, style.ALUMINIUM_DARK)]))
    ctx.fill()

    glass(ctx)
    ctx.set_source(style.linear(0, y, 0, y + DISPLAY_H,
                                [(0, style.INK), (0.5, style.darker(style.STEEL_DARK, 0.35)), (1, style.INK)]))
    ctx.fill()

    # Inner shadow along the top edge, and the reflection on the glass.
    ctx.save()
    glass(ctx)
    ctx.clip()
    ctx.rectangle(x, y, DISPLAY_W, 10)
    ctx.set_source(style.linear(0, y, 0, y + 10, [(0, style.INK, 0.8), (1, style.INK, 0.0)]))
    ctx.fill()
    ctx.move_to(x, y)
    ctx.line_to(x + DISPLAY_W * 0.55, y)
    ctx.line_to(x + DISPLAY_W * 0.35, y + DISPLAY_H)
    ctx.line_to(x, y + DISPLAY_H)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.035)
    ctx.fill()
    ctx.restore()
    style.outline(ctx, glass, style.INK, 1.0, 0.9)


def _bottom(ctx, w, h):
    # Ventilation slots on the left.
    top = h - LIP - 34
    for i in range(VENT_COUNT):
        vx = 24 + i * 9

        def slot(c, vx=vx):
            style.rounded_rect(c, vx, top, 4, 20, 2)

        slot(ctx)
        style.set_colour(ctx, style.INK, 0.95)
        ctx.fill()
        style.highlight_edge(ctx, vx + 0.5, top + 20.5, vx + 3.5, top + 20.5, alpha=0.25)

    # The link lamp and its marking on the right.
    lamp_x, lamp_y = w - 44, top + 8
    style.jewel_lamp(ctx, lamp_x, lamp_y, 4.5, style.AMBER)
    lettering.engraved(ctx, "USB", lamp_x, lamp_y + 16, 6, style.ALUMINIUM_DARK, light_alpha=0.15)

    ctx.rectangle(0, h - LIP, w, LIP)
    ctx.set_source(style.brushed(0, h - LIP, w, LIP, style.ALUMINIUM_DARK))
    ctx.fill()
    style.highlight_edge(ctx, 0, h - LIP + 0.5, w, h - LIP + 0.5, alpha=0.45)


@family("main-background")
def draw(ctx, picture):
    w, h = picture.width, picture.height
    _panel(ctx, w, h)
    _top_band(ctx, w)
    _display(ctx, w, h)
    _bottom(ctx, w, h)
