"""The save-preset dialog's plate: a dark steel panel in an aluminium frame, screwed at its
corners, with two recessed wells where the slot list and the name field sit.

The picture is drawn at twice the size the dialog shows it, so the shapes are laid out on the
dialog's own 90 x 111 grid and scaled. Options: wells, the list of [x, y, w, h] rectangles on
that grid that the dialog puts its slot list and name field into.
"""

import style
from registry import family

GRID_W, GRID_H = 90.0, 111.0
FRAME = 2.5
RADIUS = 5.0


def _plate(ctx):
    def frame(c):
        style.rounded_rect(c, 0.5, 0.5, GRID_W - 1.0, GRID_H - 1.0, RADIUS)

    def face(c):
        style.rounded_rect(c, FRAME, FRAME, GRID_W - 2 * FRAME, GRID_H - 2 * FRAME, RADIUS - 1.5)

    frame(ctx)
    ctx.set_source(style.brushed(0, 0, GRID_W, GRID_H, style.ALUMINIUM_DARK))
    ctx.fill()
    style.highlight_edge(ctx, RADIUS, 1.0, GRID_W - RADIUS, 1.0, alpha=0.6, width=0.6)
    style.outline(ctx, frame, style.INK, width=0.7, alpha=0.9)

    face(ctx)
    ctx.set_source(style.linear(0, FRAME, 0, GRID_H - FRAME, [
        (0.0, style.STEEL), (0.18, style.STEEL_DARK), (1.0, style.darker(style.STEEL_DARK, 0.3))]))
    ctx.fill()
    ctx.save()
    face(ctx)
    ctx.clip()
    style.grain(ctx, FRAME, FRAME, GRID_W - 2 * FRAME, GRID_H - 2 * FRAME, seed=104, density=2.0, alpha=0.05)
    ctx.restore()
    style.outline(ctx, face, style.INK, width=0.6, alpha=0.8)

    for x, y in ((6.0, 6.0), (GRID_W - 6.0, 6.0), (6.0, GRID_H - 6.0), (GRID_W - 6.0, GRID_H - 6.0)):
        style.screw(ctx, x, y, 1.6)


def _well(ctx, x, y, w, h):
    """A recess cut into the plate: dark, with its light lip along the bottom edge."""
    def shape(c):
        style.rounded_rect(c, x - 1.0, y - 1.0, w + 2.0, h + 2.0, 1.5)

    shape(ctx)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    style.highlight_edge(ctx, x, y + h + 1.0, x + w, y + h + 1.0, alpha=0.25, width=0.5)


def _rule(ctx, y):
    """An engraved line between the target and the name sections."""
    style.highlight_edge(ctx, 10.0, y + 0.4, GRID_W - 10.0, y + 0.4, alpha=0.12, width=0.4)
    ctx.move_to(10.0, y)
    ctx.line_to(GRID_W - 10.0, y)
    style.set_colour(ctx, style.INK, 0.8)
    ctx.set_line_width(0.4)
    ctx.stroke()


@family("save-preset-dialog")
def draw(ctx, picture):
    ctx.scale(picture.width / GRID_W, picture.height / GRID_H)
    _plate(ctx)
    _rule(ctx, 56.5)
    _rule(ctx, 86.5)
    for x, y, w, h in picture.options["wells"]:
        _well(ctx, x, y, w, h)
    # An amber pilot where the title would be: the plate belongs to the save function.
    style.glow(ctx, GRID_W / 2.0, 9.0, 3.0, style.AMBER, 0.5)
    style.jewel_lamp(ctx, GRID_W / 2.0, 9.0, 1.2, style.AMBER)
