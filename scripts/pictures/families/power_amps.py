"""Valve power amplifiers: a chassis with its output valves and transformers.

Options: stage ("SE", single-ended: one output valve; "PP", push-pull: a pair) and tube
("6L6", "EL34", "EL84" or "KT88", each with its own glass shape). The front plate carries
the model's name. Laid out on a 163 x 104 grid and scaled to the listed size.
"""

import math

import lettering
import style
from registry import family

GRID_W, GRID_H = 163.0, 104.0
DECK_Y = 60.0  # where the valves and transformers stand

# Valve shapes: total height, glass width, base height, shoulder (narrower top) width or None.
TUBES = {
    "6L6": (44.0, 15.0, 6.0, None),
    "EL34": (47.0, 13.5, 7.0, None),
    "EL84": (29.0, 10.0, 0.0, None),
    "KT88": (52.0, 19.0, 7.0, 14.5),
    "PRE": (23.0, 8.5, 0.0, None),  # the small driver valve in front of the output stage
}

GLASS = (0.78, 0.84, 0.88)


def _glass_path(ctx, x, top, w, glass_h, shoulder):
    """Outline of the bulb, standing on (x, top + glass_h), centred on x."""
    bottom = top + glass_h
    r = w / 2
    if shoulder is None:
        ctx.move_to(x - r, bottom)
        ctx.line_to(x - r, top + r)
        ctx.arc(x, top + r, r, math.pi, 2 * math.pi)
        ctx.line_to(x + r, bottom)
        ctx.close_path()
        return
    s = shoulder / 2
    neck = top + glass_h * 0.42
    ctx.move_to(x - r, bottom)
    ctx.line_to(x - r, neck + 6)
    ctx.curve_to(x - r, neck + 2, x - s, neck + 2, x - s, neck - 2)
    ctx.line_to(x - s, top + s)
    ctx.arc(x, top + s, s, math.pi, 2 * math.pi)
    ctx.line_to(x + s, neck - 2)
    ctx.curve_to(x + s, neck + 2, x + r, neck + 2, x + r, neck + 6)
    ctx.line_to(x + r, bottom)
    ctx.close_path()


def valve(ctx, x, kind):
    height, w, base_h, shoulder = TUBES[kind]
    top = DECK_Y - height
    glass_h = height - base_h
    style.glow(ctx, x, DECK_Y - glass_h * 0.35, w * 1.6, style.AMBER, 0.35)
    # Socket ring on the deck.
    style.set_colour(ctx, style.INK, 0.6)
    ctx.save()
    ctx.translate(x, DECK_Y + 0.5)
    ctx.scale(1, 0.3)
    ctx.arc(0, 0, w * 0.75, 0, 2 * math.pi)
    ctx.restore()
    ctx.fill()
    # Glass with the electrodes inside.
    _glass_path(ctx, x, top, w, glass_h, shoulder)
    ctx.set_source(style.cylinder(x - w / 2, w, GLASS, shine=0.6, shade=0.5))
    ctx.save()
    ctx.clip_preserve()
    ctx.paint_with_alpha(0.6)
    plate_w = w * 0.46
    plate_top = top + glass_h * (0.32 if shoulder is None else 0.45)
    plate_h = glass_h * 0.46
    ctx.rectangle(x - plate_w / 2, plate_top, plate_w, plate_h)
    ctx.set_source(style.linear(x - plate_w / 2, 0, x + plate_w / 2, 0, [(0, style.STEEL), (0.4, style.ALUMINIUM_DARK), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.glow(ctx, x, plate_top + plate_h * 0.55, plate_w * 0.9, style.AMBER, 1.0)
    ctx.rectangle(x - 0.6, plate_top + plate_h * 0.2, 1.2, plate_h * 0.6)
    style.set_colour(ctx, style.AMBER_LIGHT, 0.9)
    ctx.fill()
    # Silver getter flash at the top of the bulb.
    ctx.rectangle(x - w, top - 1, 2 * w, glass_h * 0.2)
    ctx.set_source(style.linear(0, top, 0, top + glass_h * 0.2, [(0, style.ALUMINIUM_LIGHT, 0.85), (1, style.ALUMINIUM, 0)]))
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    # Reflection along the glass and its edge.
    ctx.move_to(x - w * 0.22, top + w * 0.45)
    ctx.line_to(x - w * 0.22, top + glass_h - 3)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(max(0.8, w * 0.08))
    ctx.set_line_cap(1)
    ctx.stroke()
    _glass_path(ctx, x, top, w, glass_h, shoulder)
    style.set_colour(ctx, style.STEEL_DARK, 0.55)
    ctx.set_line_width(0.7)
    ctx.stroke()
    if base_h > 0:
        style.rounded_rect(ctx, x - w * 0.48, DECK_Y - base_h, w * 0.96, base_h, 1.2)
        ctx.set_source(style.cylinder(x - w / 2, w, style.STEEL_DARK, shine=0.35))
        ctx.fill()


def transformer(ctx, x, y, w, h):
    """A transformer with its end bells, seen from the front."""
    style.soft_shadow(ctx, lambda c: style.rounded_rect(c, x, y, w, h, 2), dx=1.5, dy=1.5, spread=2, alpha=0.4)
    style.rounded_rect(ctx, x, y, w, h, 2)
    ctx.set_source(style.linear(x, y, x + w, y + h, [(0, style.lighter(style.STEEL_DARK, 0.2)), (1, style.INK)]))
    ctx.fill()
    # Core lamination band and bolts.
    ctx.rectangle(x + w * 0.12, y + 2, w * 0.76, h - 4)
    ctx.set_source(style.linear(x, y, x + w, y, [(0, style.STEEL_DARK), (0.3, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    for k in range(1, int(h / 3)):
        ctx.move_to(x + w * 0.12, y + 2 + k * 3)
        ctx.line_to(x + w * 0.88, y + 2 + k * 3)
    ctx.set_source_rgba(0, 0, 0, 0.25)
    ctx.set_line_width(0.5)
    ctx.stroke()
    style.highlight_edge(ctx, x + 2, y + 0.5, x + w - 2, y + 0.5, alpha=0.35)
    for bx in (x + 3, x + w - 3):
        for by in (y + 3, y + h - 3):
            style.screw(ctx, bx, by, 1.3)


def deck(ctx):
    """Top of the chassis in perspective."""
    style.floor_shadow(ctx, GRID_W / 2, 97, 78, 4.5, alpha=0.5)
    ctx.move_to(16, 50)
    ctx.line_to(147, 50)
    ctx.line_to(155, 66)
    ctx.line_to(8, 66)
    ctx.close_path()
    ctx.set_source(style.linear(0, 50, 0, 66, [(0, style.ALUMINIUM_DARK), (1, style.ALUMINIUM_LIGHT)]))
    ctx.fill()


def front(ctx, label):
    """Front panel with the name plate, two knobs and the pilot lamp."""
    style.highlight_edge(ctx, 8, 66, 155, 66, alpha=0.8)
    style.rounded_rect(ctx, 8, 66, 147, 30, 2)
    ctx.set_source(style.brushed(8, 66, 147, 30, style.ALUMINIUM))
    ctx.fill()
    style.grain(ctx, 8, 66, 147, 30, 3, density=0.25, alpha=0.05)
    style.outline(ctx, lambda c: style.rounded_rect(c, 8, 66, 147, 30, 2), style.STEEL, 0.7, 0.8)
    # Name plate.
    style.rounded_rect(ctx, 16, 72, 64, 18, 2.5)
    ctx.set_source(style.linear(0, 72, 0, 90, [(0, style.INK), (1, style.STEEL_DARK)]))
    ctx.fill()
    lettering.draw_text(ctx, label, 48, 81, 8.5, style.AMBER_LIGHT, weight=1.5)
    for x, angle in ((98, -0.9), (117, 0.6)):
        style.knob(ctx, x, 81, 6.0, angle)
    style.jewel_lamp(ctx, 140, 81, 3.4)
    for x in (12, 151):
        style.screw(ctx, x, 81, 1.6)


@family("power-amp")
def draw(ctx, picture):
    ctx.scale(picture.width / GRID_W, picture.height / GRID_H)
    stage = picture.options["stage"]
    tube = picture.options["tube"]
    # Transformers stand at the back right, the valves in front of them on the left.
    output_w = 22.0 if stage == "SE" else 28.0
    deck(ctx)
    transformer(ctx, 118, 22, 30, 36)
    transformer(ctx, 112 - output_w, 30, output_w, 28)
    valve(ctx, 24, "PRE")
    if stage == "SE":
        valve(ctx, 54, tube)
    else:
        valve(ctx, 46, tube)
        valve(ctx, 70, tube)
    front(ctx, f"{stage} {tube}")
