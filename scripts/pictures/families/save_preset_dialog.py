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
    style.framed_plate(ctx, GRID_W, GRID_H, FRAME, RADIUS, seed=104, density=2.0, screw_inset=6.0, screw_r=1.6)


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
