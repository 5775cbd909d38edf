"""Microphones, standing upright, one per microphone type.

Options: icon (true for the small icons of the microphone positioner, which draws its own
shadow) and type, one of kick, valve-condenser, slim-ribbon, broad-dynamic, window-ribbon,
broadcast-dynamic, instrument-dynamic, studio-condenser. Shapes are laid out on an 88 x 100
grid and scaled to the listed size.
"""

import math

import style
from registry import family

GRID_W, GRID_H = 88.0, 100.0
CX = GRID_W / 2
FLOOR = 95.0

BLACK = style.STEEL_DARK
SATIN = (0.24, 0.25, 0.27)
NICKEL = style.ALUMINIUM
CHAMPAGNE = (0.66, 0.63, 0.56)
ICON_RIM = 4.0  # grid units


def capsule(x, y, w, h, top, bottom=1.0):
    """Path of a body with rounded top corners of radius top and small bottom corners."""

    def shape(ctx):
        t = min(top, w / 2, h / 2)
        b = min(bottom, w / 2, h / 2)
        ctx.new_sub_path()
        ctx.arc(x + w - t, y + t, t, -math.pi / 2, 0)
        ctx.arc(x + w - b, y + h - b, b, 0, math.pi / 2)
        ctx.arc(x + b, y + h - b, b, math.pi / 2, math.pi)
        ctx.arc(x + t, y + t, t, math.pi, 1.5 * math.pi)
        ctx.close_path()

    return shape


def taper(x0, x1, y0, x2, x3, y1, bottom=1.5):
    """Path of a body narrowing from (x0..x1 at y0) to (x2..x3 at y1)."""

    def shape(ctx):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y0)
        ctx.line_to(x3, y1 - bottom)
        ctx.curve_to(x3, y1, x3, y1, x3 - bottom, y1)
        ctx.line_to(x2 + bottom, y1)
        ctx.curve_to(x2, y1, x2, y1, x2, y1 - bottom)
        ctx.close_path()

    return shape


def ellipse(cx, cy, rx, ry):
    def shape(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(rx, ry)
        ctx.new_sub_path()
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()

    return shape


def solid(ctx, shape, x, w, base, shine=0.45):
    """A turned metal or painted part: cylinder shading and a dark outline."""
    shape(ctx)
    ctx.set_source(style.cylinder(x, w, base, shine=shine))
    ctx.fill()
    style.outline(ctx, shape, style.INK, 0.8, 0.7)


def grille(ctx, shape, x, y, w, h, base, pitch=2.2, wire=None, round_head=False):
    """Wire mesh grille: shaded body, woven wires, then a highlight for the curvature."""
    shape(ctx)
    ctx.set_source(style.cylinder(x, w, base, shine=0.5, shade=0.6))
    ctx.fill()
    ctx.save()
    shape(ctx)
    ctx.clip()
    style.mesh(ctx, x, y, w, h, pitch, wire if wire is not None else style.darker(base, 0.55), alpha=0.6, width=0.55)
    if round_head:
        ctx.set_source(style.radial(x + w * 0.5, y + h * 0.5, 0, max(w, h) * 0.6,
                                    [(0, style.INK, 0), (0.75, style.INK, 0.15), (1, style.INK, 0.55)],
                                    fx=x + w * 0.35, fy=y + h * 0.3))
        ctx.paint()
    ctx.set_source(style.radial(x + w * 0.32, y + h * 0.22, 0, w * 0.45,
                                [(0, (1, 1, 1), 0.45), (1, (1, 1, 1), 0)]))
    ctx.paint()
    ctx.restore()
    style.outline(ctx, shape, style.INK, 0.8, 0.8)


def band(ctx, x, y, w, h, base):
    """A narrow ring between two parts."""
    solid(ctx, capsule(x, y, w, h, 0.8, 0.8), x, w, base, shine=0.7)


def xlr_end(ctx, x, w, bottom):
    band(ctx, x, bottom - 4.0, w, 4.0, NICKEL)


def kick(ctx):
    body = taper(31, 57, 58, 36, 52, 92)
    solid(ctx, body, 31, 26, BLACK)
    # Stand clamp on the side with its wing screw.
    solid(ctx, capsule(55, 66, 9, 10, 2, 2), 55, 9, SATIN)
    style.knob(ctx, 66, 71, 4.2, angle=0.9)
    xlr_end(ctx, 36, 16, 92)
    band(ctx, 29, 54, 30, 6, SATIN)
    grille(ctx, ellipse(CX, 31, 27, 25), 17, 6, 54, 50, BLACK, pitch=2.4, wire=style.ALUMINIUM_DARK, round_head=True)


def valve_condenser(ctx):
    # Shock mount ring: its back half behind the body, its front half in front.
    ring = ellipse(CX, 74, 25, 5.5)

    def ring_stroke(start, end):
        ctx.save()
        ctx.translate(CX, 74)
        ctx.scale(25, 5.5)
        ctx.arc(0, 0, 1, start, end)
        ctx.restore()
        style.set_colour(ctx, style.ALUMINIUM_DARK)
        ctx.set_line_width(2.2)
        ctx.stroke()

    ring_stroke(math.pi, 2 * math.pi)
    body = taper(29, 59, 54, 31, 57, 90)
    solid(ctx, body, 29, 30, BLACK)
    for side in (-1, 1):
        ctx.move_to(CX + side * 23, 74)
        ctx.line_to(CX + side * 15, 66)
        style.set_colour(ctx, style.INK, 0.8)
        ctx.set_line_width(1.0)
        ctx.stroke()
    ring_stroke(0, math.pi)
    del ring
    band(ctx, 27, 49, 34, 5, style.BRASS)
    grille(ctx, capsule(27, 6, 34, 44, 16, 1), 27, 6, 34, 44, BLACK, pitch=2.0, wire=style.ALUMINIUM)
    # Brass badge.
    ctx.arc(CX, 62, 3.2, 0, 2 * math.pi)
    ctx.set_source(style.radial(CX, 62, 0, 3.2, [(0, style.BRASS_LIGHT), (1, style.BRASS)], fx=CX - 1, fy=61))
    ctx.fill()
    xlr_end(ctx, 31, 26, 92)


def slim_ribbon(ctx):
    solid(ctx, capsule(36, 8, 16, 84, 8, 1.5), 36, 16, NICKEL, shine=0.5)
    ctx.save()
    capsule(36, 8, 16, 56, 8, 0)(ctx)
    ctx.clip()
    y = 13.0
    while y < 60:
        style.rounded_rect(ctx, 38.5, y, 11, 1.5, 0.7)
        style.set_colour(ctx, style.INK, 0.85)
        ctx.fill()
        y += 3.0
    ctx.restore()
    band(ctx, 35, 62, 18, 3.5, SATIN)
    xlr_end(ctx, 37, 14, 92)


def broad_dynamic(ctx):
    solid(ctx, taper(34, 54, 56, 35, 53, 92), 34, 20, BLACK)
    band(ctx, 33.5, 78, 21, 4, NICKEL)
    solid(ctx, taper(25, 63, 44, 34, 54, 57, 0.5), 25, 38, BLACK)
    head = capsule(19, 10, 50, 36, 9, 6)
    solid(ctx, head, 19, 50, BLACK)
    ctx.save()
    head(ctx)
    ctx.clip()
    y = 15.0
    while y < 42:
        ctx.rectangle(21, y, 46, 1.6)
        ctx.set_source(style.cylinder(21, 46, style.ALUMINIUM_DARK, shine=0.6))
        ctx.fill()
        y += 3.4
    ctx.restore()
    style.outline(ctx, head, style.INK, 0.8, 0.8)
    xlr_end(ctx, 35, 18, 92)


def window_ribbon(ctx):
    # Yoke around the housing, then the stem down to the floor.
    ctx.move_to(25, 38)
    ctx.line_to(25, 72)
    ctx.curve_to(25, 80, 63, 80, 63, 72)
    ctx.line_to(63, 38)
    style.set_colour(ctx, style.INK)
    ctx.set_line_width(3.6)
    ctx.stroke()
    ctx.move_to(25, 38)
    ctx.line_to(25, 72)
    ctx.curve_to(25, 80, 63, 80, 63, 72)
    ctx.line_to(63, 38)
    style.set_colour(ctx, SATIN)
    ctx.set_line_width(2.4)
    ctx.stroke()
    solid(ctx, capsule(41, 77, 6, 12, 1, 1), 41, 6, SATIN)
    solid(ctx, capsule(34, 88, 20, 4, 1.5, 1.5), 34, 20, BLACK)
    housing = capsule(29, 6, 30, 66, 15, 15)
    solid(ctx, housing, 29, 30, BLACK)
    window = capsule(33.5, 12, 21, 54, 10.5, 10.5)
    grille(ctx, window, 33.5, 12, 21, 54, NICKEL, pitch=1.8, wire=style.STEEL)
    # The corrugated ribbon seen through the mesh.
    ctx.move_to(44, 18)
    y = 18.0
    while y < 60:
        ctx.line_to(45.5, y + 1)
        ctx.line_to(42.5, y + 2)
        y += 2
    ctx.set_source_rgba(style.BRASS_LIGHT[0], style.BRASS_LIGHT[1], style.BRASS_LIGHT[2], 0.9)
    ctx.set_line_width(1.0)
    ctx.stroke()
    for x in (25, 63):
        style.knob(ctx, x, 38, 3.6, angle=0)


def broadcast_dynamic(ctx):
    solid(ctx, capsule(29, 6, 30, 86, 11, 2), 29, 30, CHAMPAGNE)
    grille(ctx, capsule(29, 6, 30, 60, 11, 0), 29, 6, 30, 60, CHAMPAGNE, pitch=1.7)
    for y in (72, 80):
        ctx.rectangle(29.5, y, 29, 1.0)
        style.set_colour(ctx, style.darker(CHAMPAGNE, 0.5), 0.8)
        ctx.fill()
    band(ctx, 28.5, 65, 31, 3.5, style.darker(CHAMPAGNE, 0.15))
    # Side yoke with its clamp knobs.
    for x in (24, 64):
        ctx.rectangle(x - 1.5, 66, 3, 14)
        ctx.set_source(style.cylinder(x - 1.5, 3, SATIN))
        ctx.fill()
        style.knob(ctx, x, 68, 3.4, angle=0.5)
    xlr_end(ctx, 31, 26, 92)


def instrument_dynamic(ctx):
    solid(ctx, taper(34, 54, 43, 37, 51, 92), 34, 20, BLACK)
    band(ctx, 33, 40, 22, 4.5, BLACK)
    grille(ctx, capsule(33, 8, 22, 33, 9, 1), 33, 8, 22, 33, NICKEL, pitch=2.0, wire=style.STEEL)
    xlr_end(ctx, 37, 14, 92)


def studio_condenser(ctx):
    solid(ctx, taper(29, 59, 47, 31, 57, 90), 29, 30, NICKEL, shine=0.6)
    grille(ctx, capsule(27, 6, 34, 42, 17, 1), 27, 6, 34, 42, NICKEL, pitch=1.8, wire=style.STEEL, round_head=True)
    # Capsule seen through the grille.
    ctx.rectangle(30, 24, 28, 2)
    style.set_colour(ctx, style.INK, 0.35)
    ctx.fill()
    band(ctx, 28, 46, 32, 3, style.ALUMINIUM_DARK)
    # Maker's badge and pattern switch.
    ctx.move_to(CX, 55)
    ctx.line_to(CX + 4, 59)
    ctx.line_to(CX, 63)
    ctx.line_to(CX - 4, 59)
    ctx.close_path()
    style.set_colour(ctx, style.INK)
    ctx.fill()
    style.rounded_rect(ctx, CX - 2.5, 68, 5, 7, 1.5)
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.fill()
    ctx.rectangle(CX - 1.2, 69, 2.4, 2.5)
    style.set_colour(ctx, style.ALUMINIUM_LIGHT)
    ctx.fill()
    xlr_end(ctx, 31, 26, 92)


DRAWERS = {
    "kick": kick,
    "valve-condenser": valve_condenser,
    "slim-ribbon": slim_ribbon,
    "broad-dynamic": broad_dynamic,
    "window-ribbon": window_ribbon,
    "broadcast-dynamic": broadcast_dynamic,
    "instrument-dynamic": instrument_dynamic,
    "studio-condenser": studio_condenser,
}


@family("microphone")
def draw(ctx, picture):
    ctx.scale(picture.width / GRID_W, picture.height / GRID_H)
    ctx.set_line_join(1)
    if not picture.options.get("icon", False):
        style.floor_shadow(ctx, CX, FLOOR - 2, 20, 3.2, alpha=0.55)
        DRAWERS[picture.options["type"]](ctx)
        return
    # The icon is shown small over a dark room: a warm rim of light keeps its outline readable.
    ctx.push_group()
    DRAWERS[picture.options["type"]](ctx)
    microphone = ctx.pop_group()
    for k in range(12):
        angle = k * math.pi / 6
        ctx.save()
        ctx.translate(math.cos(angle) * ICON_RIM, math.sin(angle) * ICON_RIM)
        style.set_colour(ctx, style.AMBER_LIGHT, 0.16)
        ctx.mask(microphone)
        ctx.restore()
    ctx.set_source(microphone)
    ctx.paint()
