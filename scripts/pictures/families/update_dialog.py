"""The update prompt: its plate, and the restart instruction of the HR-310 and KS-640.

Plate (family update-dialog): drawn at twice the size the prompt shows it, laid out on the
prompt's own 411 x 307 grid (the prompt fills the few rows below the picture itself). A dark
steel face in an aluminium frame; the program writes the headline and details in white over
it (the details in a box of their own from y 60, under an amber rule), and the buttons sit on
a seat at y 244.

Restart instruction (family restart-instruction, option model "HR-310" or "KS-640"): the
unit's front panel seen from the front, one finger holding PROGRAM down and another on the
power switch, with amber rings and numbers saying what to do first.
"""

import math

import lettering
import style
from registry import family

GRID_W, GRID_H = 411.0, 307.0
FRAME = 5.0
DETAILS_Y = 60.0
SEAT = (14.0, 238.0, 383.0, 25.0)
SKIN = (0.93, 0.76, 0.62)
SKIN_SHADE = (0.74, 0.55, 0.42)
NAIL = (0.97, 0.86, 0.80)


def _plate(ctx):
    style.framed_plate(ctx, GRID_W, GRID_H, FRAME, 8.0, seed=117, density=1.2, screw_inset=11.0, screw_r=2.6)


def _well(ctx, x, y, w, h, radius=3.0):
    def shape(c):
        style.rounded_rect(c, x - 2.0, y - 2.0, w + 4.0, h + 4.0, radius)

    shape(ctx)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0.0, style.INK), (1.0, style.darker(style.STEEL_DARK, 0.2))]))
    ctx.fill()
    style.highlight_edge(ctx, x, y + h + 2.0, x + w, y + h + 2.0, alpha=0.22, width=0.7)


@family("update-dialog")
def draw_plate(ctx, picture):
    ctx.scale(picture.width / GRID_W, picture.height / GRID_H)
    _plate(ctx)

    # An amber rule under the headline's first lines, where the details begin.
    ctx.rectangle(16.0, DETAILS_Y - 8.0, GRID_W - 32.0, 0.8)
    style.set_colour(ctx, style.AMBER, 0.7)
    ctx.fill()
    # The pilot lamp, right of the toggle's line, clear of the texts.
    style.glow(ctx, GRID_W - 24.0, 278.0, 5.0, style.AMBER, 0.5)
    style.jewel_lamp(ctx, GRID_W - 24.0, 278.0, 2.2, style.AMBER)

    _well(ctx, *SEAT, radius=4.0)
    x, y, w, h = SEAT
    style.rounded_rect(ctx, x, y, w, h, 4.0)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.STEEL_DARK), (1, style.STEEL)]))
    ctx.fill()


# Restart instruction, on an 800 x 376 grid.
PANEL = (20.0, 70.0, 760.0, 170.0)


def _rack_panel(ctx, model):
    x, y, w, h = PANEL

    def body(c):
        style.rounded_rect(c, x, y, w, h, 6.0)

    style.soft_shadow(ctx, body, dx=0.0, dy=5.0, spread=6, alpha=0.45)
    body(ctx)
    ctx.set_source(style.brushed(x, y, w, h, style.STEEL_DARK))
    ctx.fill()
    ctx.save()
    body(ctx)
    ctx.clip()
    style.grain(ctx, x, y, w, h, seed=211, density=0.4, alpha=0.06)
    ctx.restore()
    style.highlight_edge(ctx, x + 6, y + 1, x + w - 6, y + 1, alpha=0.5, width=1.5)
    style.outline(ctx, body, style.INK, width=1.5, alpha=0.9)

    # Rack ears with their screws.
    for ex in (x, x + w - 34.0):
        ctx.rectangle(ex, y, 34.0, h)
        ctx.set_source(style.brushed(ex, y, 34.0, h, style.ALUMINIUM_DARK))
        ctx.fill()
        for sy in (y + 30.0, y + h - 30.0):
            style.screw(ctx, ex + 17.0, sy, 7.0)

    # The maker's name and the model.
    lettering.engraved(ctx, "CORVANE", x + 120.0, y + 34.0, 16, style.ALUMINIUM)
    lettering.draw_text(ctx, model, x + 120.0, y + 62.0, 13, style.AMBER)

    # The display.
    dx, dy, dw, dh = x + 210.0, y + 28.0, 170.0, 56.0
    style.rounded_rect(ctx, dx - 4, dy - 4, dw + 8, dh + 8, 6.0)
    style.set_colour(ctx, style.STEEL)
    ctx.fill()
    style.rounded_rect(ctx, dx, dy, dw, dh, 4.0)
    ctx.set_source(style.linear(0, dy, 0, dy + dh, [(0, style.INK), (1, style.darker(style.STEEL_DARK, 0.3))]))
    ctx.fill()
    lettering.unlit_segments(ctx, "888", dx + dw / 2.0, dy + dh / 2.0, 22, style.AMBER, alpha=0.25)

    # A row of knobs under the display and beside it.
    for i in range(4):
        kx = x + 230.0 + i * 44.0
        style.knob(ctx, kx, y + 130.0, 14.0, angle=-0.9 + i * 0.5)
    style.jewel_lamp(ctx, x + 120.0, y + 100.0, 5.0, style.RED_LAMP)


def _program_button(ctx):
    x, y = 470.0, 110.0
    style.rounded_rect(ctx, x - 30.0, y - 14.0, 60.0, 28.0, 5.0)
    ctx.set_source(style.linear(0, y - 14, 0, y + 14, [(0, style.STEEL), (1, style.INK)]))
    ctx.fill()
    style.outline(ctx, lambda c: style.rounded_rect(c, x - 30.0, y - 14.0, 60.0, 28.0, 5.0), style.INK, 1.5)
    lettering.engraved(ctx, "PROGRAM", x, y - 25.0, 9, style.ALUMINIUM_LIGHT, light_alpha=0.2)
    return x, y


def _power_switch(ctx):
    x, y = 660.0, 150.0
    style.rounded_rect(ctx, x - 20.0, y - 32.0, 40.0, 64.0, 4.0)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    style.rounded_rect(ctx, x - 15.0, y - 27.0, 30.0, 54.0, 3.0)
    ctx.set_source(style.linear(0, y - 27, 0, y + 27, [(0, style.RED_LAMP), (0.5, style.darker(style.RED_LAMP, 0.3)), (1, style.darker(style.RED_LAMP, 0.6))]))
    ctx.fill()
    ctx.move_to(x - 6.0, y - 14.0)
    ctx.line_to(x + 6.0, y - 14.0)
    ctx.set_source_rgba(1, 1, 1, 0.8)
    ctx.set_line_width(2.0)
    ctx.stroke()
    lettering.engraved(ctx, "POWER", x, y - 50.0, 10, style.ALUMINIUM_LIGHT, light_alpha=0.2)
    return x, y


def _finger(ctx, tip_x, tip_y, angle, length=190.0, width=44.0):
    """A finger coming in from below, its tip at (tip_x, tip_y), tilted by angle (radians)."""
    ctx.save()
    ctx.translate(tip_x, tip_y)
    ctx.rotate(angle)

    def shape(c):
        c.new_sub_path()
        c.arc(0, 0, width / 2.0, math.pi, 2 * math.pi)
        c.line_to(width / 2.0 + 4.0, length)
        c.line_to(-width / 2.0 - 4.0, length)
        c.close_path()

    style.soft_shadow(ctx, shape, dx=6.0, dy=6.0, spread=5, alpha=0.3)
    shape(ctx)
    ctx.set_source(style.linear(-width / 2.0, 0, width / 2.0, 0, [(0, SKIN_SHADE), (0.35, SKIN), (1, SKIN_SHADE)]))
    ctx.fill()
    style.outline(ctx, shape, style.darker(SKIN_SHADE, 0.4), width=1.5, alpha=0.8)

    # The nail, and the knuckle's creases.
    style.rounded_rect(ctx, -width * 0.3, -width * 0.36, width * 0.6, width * 0.7, width * 0.25)
    ctx.set_source(style.linear(0, -width * 0.4, 0, width * 0.3, [(0, style.lighter(NAIL, 0.4)), (1, NAIL)]))
    ctx.fill()
    for cy in (length * 0.45, length * 0.5):
        ctx.move_to(-width * 0.3, cy)
        ctx.curve_to(-width * 0.1, cy + 4.0, width * 0.1, cy + 4.0, width * 0.3, cy)
        style.set_colour(ctx, SKIN_SHADE, 0.9)
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.restore()


def _marker(ctx, x, y, number, label):
    ctx.arc(x, y, 40.0, 0, 2 * math.pi)
    style.set_colour(ctx, style.AMBER, 0.9)
    ctx.set_line_width(4.0)
    ctx.stroke()
    style.glow(ctx, x, y, 46.0, style.AMBER, 0.15)

    bx, by = x - 84.0, y - 40.0
    ctx.arc(bx, by, 16.0, 0, 2 * math.pi)
    style.set_colour(ctx, style.AMBER)
    ctx.fill()
    lettering.draw_text(ctx, number, bx, by, 16, style.INK, weight=3.0)
    lettering.draw_text(ctx, label, bx, by - 32.0, 14, style.AMBER_LIGHT, weight=2.4)


@family("restart-instruction")
def draw_restart(ctx, picture):
    ctx.scale(picture.width / 800.0, picture.height / 376.0)

    ctx.rectangle(0, 0, 800.0, 376.0)
    ctx.set_source(style.radial(400.0, 160.0, 40.0, 480.0, [(0, style.STEEL), (1, style.INK)]))
    ctx.fill()

    _rack_panel(ctx, picture.options["model"])
    px, py = _program_button(ctx)
    sx, sy = _power_switch(ctx)

    _marker(ctx, px, py, "1", "HOLD")
    _marker(ctx, sx, sy, "2", "SWITCH ON")
    _finger(ctx, px + 4.0, py + 6.0, -0.25)
    _finger(ctx, sx + 4.0, sy + 8.0, -0.1)
