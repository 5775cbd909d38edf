"""Scroll-bar arrow buttons: a brushed aluminium key with an engraved arrow.

Options: direction ("up" or "down") and pressed (true for the picture shown while the button
is held: the key sinks, its light falls from below and the arrow lights amber). The pictures
are stretched over the toolkit's button area, so shapes are laid out on a 30 x 30 grid and
scaled to the listed size.
"""

import style
from registry import family

GRID = 30.0
INSET = 1.0     # the key sits inside a dark bezel
RADIUS = 4.0


def _key(ctx, pressed):
    def bezel(c):
        style.rounded_rect(c, 0.5, 0.5, GRID - 1.0, GRID - 1.0, RADIUS + 0.5)

    def face(c):
        style.rounded_rect(c, INSET + 0.5, INSET + 0.5, GRID - 2 * INSET - 1.0, GRID - 2 * INSET - 1.0, RADIUS)

    bezel(ctx)
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.fill()

    face(ctx)
    if pressed:
        ctx.set_source(style.linear(0, INSET, 0, GRID - INSET, [
            (0.0, style.darker(style.ALUMINIUM_DARK, 0.25)),
            (0.6, style.ALUMINIUM_DARK),
            (1.0, style.ALUMINIUM),
        ]))
    else:
        ctx.set_source(style.brushed(0, INSET, GRID, GRID - 2 * INSET, style.ALUMINIUM))
    ctx.fill()

    ctx.save()
    face(ctx)
    ctx.clip()
    style.grain(ctx, INSET, INSET, GRID - 2 * INSET, GRID - 2 * INSET, seed=30 + int(pressed), alpha=0.05)
    ctx.restore()

    if pressed:
        # The sunken key shows the bezel's shadow along its top edge.
        ctx.move_to(INSET + RADIUS, INSET + 1.5)
        ctx.line_to(GRID - INSET - RADIUS, INSET + 1.5)
        style.set_colour(ctx, style.INK, 0.45)
        ctx.set_line_width(1.5)
        ctx.stroke()
        style.outline(ctx, face, style.INK, width=1.6, alpha=0.55)
    else:
        style.highlight_edge(ctx, INSET + RADIUS, INSET + 1.0, GRID - INSET - RADIUS, INSET + 1.0, alpha=0.7)
        style.outline(ctx, face, style.INK, width=1.0, alpha=0.8)


def _arrow(ctx, direction, pressed):
    sink = 0.8 if pressed else 0.0
    tip, base = (9.0, 20.0) if direction == "up" else (21.0, 10.0)
    half_width = 7.5

    def shape(c, dx=0.0, dy=0.0):
        c.move_to(GRID / 2 + dx, tip + sink + dy)
        c.line_to(GRID / 2 + half_width + dx, base + sink + dy)
        c.line_to(GRID / 2 - half_width + dx, base + sink + dy)
        c.close_path()

    # Engraved: a light lip below and right, then the dark or lit groove.
    shape(ctx, 0.6, 0.8)
    ctx.set_source_rgba(1, 1, 1, 0.35 if not pressed else 0.15)
    ctx.fill()
    shape(ctx)
    if pressed:
        ctx.set_source(style.linear(0, min(tip, base), 0, max(tip, base), [
            (0.0, style.AMBER_LIGHT), (1.0, style.AMBER)]))
    else:
        ctx.set_source(style.linear(0, min(tip, base), 0, max(tip, base), [
            (0.0, style.STEEL_DARK), (1.0, style.INK)]))
    ctx.fill()
    if pressed:
        style.glow(ctx, GRID / 2, (tip + base) / 2 + sink, 9.0, style.AMBER, 0.35)


@family("scroll-button")
def draw(ctx, picture):
    ctx.scale(picture.width / GRID, picture.height / GRID)
    pressed = bool(picture.options.get("pressed", False))
    _key(ctx, pressed)
    _arrow(ctx, picture.options["direction"], pressed)
