"""The shared hardware look: palette and drawing helpers used by every picture family.

Light comes from the top left. Metal is brushed aluminium or dark steel, coverings are black
vinyl, accents are warm amber. Keep new pictures within this palette so the program looks
like one piece of equipment.
"""

import math

import cairo

# Palette (r, g, b) in 0..1.
INK = (0.07, 0.07, 0.08)            # deepest shadows, outlines
STEEL_DARK = (0.16, 0.17, 0.19)     # dark metal, bodies
STEEL = (0.33, 0.35, 0.38)
ALUMINIUM_DARK = (0.55, 0.57, 0.60)
ALUMINIUM = (0.78, 0.79, 0.81)
ALUMINIUM_LIGHT = (0.94, 0.95, 0.96)
VINYL = (0.12, 0.12, 0.13)          # cabinet covering
VINYL_LIGHT = (0.22, 0.22, 0.24)
CREAM = (0.86, 0.80, 0.66)          # light covering
CREAM_DARK = (0.66, 0.59, 0.45)
BRASS = (0.80, 0.64, 0.30)
BRASS_LIGHT = (0.97, 0.87, 0.58)
AMBER = (1.00, 0.62, 0.16)          # glow, indicators
AMBER_LIGHT = (1.00, 0.86, 0.55)
RED_LAMP = (0.90, 0.12, 0.08)
CONE = (0.20, 0.20, 0.21)           # speaker paper


def mix(a, b, t):
    """The colour t of the way from a to b."""
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (1.0, 1.0, 1.0), t)


def darker(c, t):
    return mix(c, (0.0, 0.0, 0.0), t)


def set_colour(ctx, c, alpha=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], alpha)


def linear(x0, y0, x1, y1, stops):
    """A linear gradient; stops are (offset, colour) or (offset, colour, alpha)."""
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    _add_stops(gradient, stops)
    return gradient


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    gradient = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    _add_stops(gradient, stops)
    return gradient


def _add_stops(gradient, stops):
    for stop in stops:
        offset, c = stop[0], stop[1]
        alpha = stop[2] if len(stop) > 2 else 1.0
        gradient.add_color_stop_rgba(offset, c[0], c[1], c[2], alpha)


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def cylinder(x, w, base, shine=0.55, shade=0.55):
    """Horizontal gradient that makes a vertical cylinder of the given base colour."""
    return linear(x, 0, x + w, 0, [
        (0.0, darker(base, shade)),
        (0.22, lighter(base, shine)),
        (0.45, base),
        (0.85, darker(base, shade * 0.6)),
        (1.0, darker(base, shade)),
    ])


def brushed(x, y, w, h, base):
    """Brushed metal face lit from above."""
    return linear(x, y, x, y + h, [
        (0.0, lighter(base, 0.35)),
        (0.5, base),
        (1.0, darker(base, 0.25)),
    ])


def plate(ctx, x, y, w, h, base, seed, density=0.35, alpha=0.05):
    """A brushed metal plate lit from above, with its grain."""
    ctx.rectangle(x, y, w, h)
    ctx.set_source(brushed(x, y, w, h, base))
    ctx.fill()
    grain(ctx, x, y, w, h, seed=seed, density=density, alpha=alpha)


def title_band(ctx, w, height, seed):
    """The dark band along the top of a page, with a thin amber rule and its shadow under it."""
    ctx.rectangle(0, 0, w, height)
    ctx.set_source(linear(0, 0, 0, height, [(0, STEEL), (0.15, STEEL_DARK), (1, INK)]))
    ctx.fill()
    grain(ctx, 0, 0, w, height, seed=seed, density=0.35, alpha=0.05)
    highlight_edge(ctx, 0, 0.5, w, 0.5, alpha=0.3)
    ctx.rectangle(0, height, w, 1.5)
    set_colour(ctx, AMBER, 0.75)
    ctx.fill()
    ctx.rectangle(0, height + 1.5, w, 1)
    set_colour(ctx, INK, 0.25)
    ctx.fill()


def floor_shadow(ctx, cx, cy, rx, ry, alpha=0.45):
    """Soft contact shadow under an object standing at (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, ry / rx)
    ctx.arc(0, 0, rx, 0, 2 * math.pi)
    ctx.set_source(radial(0, 0, 0, rx, [(0, INK, alpha), (0.6, INK, alpha * 0.5), (1, INK, 0)]))
    ctx.fill()
    ctx.restore()


def soft_shadow(ctx, shape, dx=1.0, dy=2.0, spread=3, alpha=0.35):
    """Shadow of a shape: shape(ctx) adds the path; drawn as widening translucent strokes."""
    ctx.save()
    ctx.translate(dx, dy)
    for i in range(spread, 0, -1):
        shape(ctx)
        set_colour(ctx, INK, alpha / (spread + 1))
        ctx.set_line_width(2.0 * i)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke()
    shape(ctx)
    set_colour(ctx, INK, alpha)
    ctx.fill()
    ctx.restore()


def outline(ctx, shape, colour=INK, width=1.0, alpha=0.9):
    shape(ctx)
    set_colour(ctx, colour, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def highlight_edge(ctx, x0, y0, x1, y1, alpha=0.5, width=1.0):
    """A thin light line where an edge catches the light."""
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_source_rgba(1, 1, 1, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def framed_plate(ctx, w, h, frame, radius, seed, density, screw_inset, screw_r):
    """A dialog's dark steel face with its grain, in a brushed aluminium frame, screwed at its
    corners."""
    def outer(c):
        rounded_rect(c, 0.5, 0.5, w - 1.0, h - 1.0, radius)

    def face(c):
        rounded_rect(c, frame, frame, w - 2 * frame, h - 2 * frame, radius - 1.5)

    outer(ctx)
    ctx.set_source(brushed(0, 0, w, h, ALUMINIUM_DARK))
    ctx.fill()
    highlight_edge(ctx, radius, 1.0, w - radius, 1.0, alpha=0.6, width=0.6)
    outline(ctx, outer, INK, width=0.7, alpha=0.9)

    face(ctx)
    ctx.set_source(linear(0, frame, 0, h - frame, [
        (0.0, STEEL), (0.18, STEEL_DARK), (1.0, darker(STEEL_DARK, 0.3))]))
    ctx.fill()
    ctx.save()
    face(ctx)
    ctx.clip()
    grain(ctx, frame, frame, w - 2 * frame, h - 2 * frame, seed=seed, density=density, alpha=0.05)
    ctx.restore()
    outline(ctx, face, INK, width=0.6, alpha=0.8)

    for x, y in ((screw_inset, screw_inset), (w - screw_inset, screw_inset),
                 (screw_inset, h - screw_inset), (w - screw_inset, h - screw_inset)):
        screw(ctx, x, y, screw_r)


def screw(ctx, x, y, r):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, ALUMINIUM_LIGHT), (0.7, ALUMINIUM), (1, STEEL)],
                          fx=x - r * 0.4, fy=y - r * 0.4))
    ctx.fill()
    ctx.move_to(x - r * 0.7, y + r * 0.3)
    ctx.line_to(x + r * 0.7, y - r * 0.3)
    set_colour(ctx, STEEL_DARK, 0.8)
    ctx.set_line_width(max(0.5, r * 0.35))
    ctx.stroke()


def glow(ctx, x, y, r, colour=AMBER, alpha=0.8):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, lighter(colour, 0.5), alpha), (0.35, colour, alpha * 0.6), (1, colour, 0)]))
    ctx.fill()


def mesh(ctx, x, y, w, h, pitch, colour, alpha=0.55, width=0.5):
    """Woven wire mesh over the current clip: two sets of diagonal lines."""
    set_colour(ctx, colour, alpha)
    ctx.set_line_width(width)
    k = -h
    while k < w + h:
        ctx.move_to(x + k, y)
        ctx.line_to(x + k + h, y + h)
        ctx.move_to(x + k + h, y)
        ctx.line_to(x + k, y + h)
        k += pitch
    ctx.stroke()


def grain(ctx, x, y, w, h, seed, density=0.5, alpha=0.08):
    """Fine deterministic texture (vinyl, brushed metal) as scattered dots."""
    state = (seed * 2654435761) & 0xFFFFFFFF
    count = int(w * h * density)
    for _ in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        px = x + (state >> 8) % 10000 / 10000.0 * w
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        py = y + (state >> 8) % 10000 / 10000.0 * h
        light = (state >> 4) & 1
        ctx.rectangle(px, py, 0.6, 0.6)
        ctx.set_source_rgba(light, light, light, alpha)
        ctx.fill()


def jewel_lamp(ctx, x, y, r, colour=RED_LAMP):
    ctx.arc(x, y, r + 0.8, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r + 0.8, [(0, ALUMINIUM_LIGHT), (1, STEEL)]))
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, lighter(colour, 0.6)), (0.6, colour), (1, darker(colour, 0.5))],
                          fx=x - r * 0.3, fy=y - r * 0.3))
    ctx.fill()
    glow(ctx, x, y, r * 2.6, colour, 0.35)


def knob(ctx, x, y, r, angle=-0.6):
    """A small black pointer knob on a metal panel. With angle None it has no pointer: a knob
    the program turns draws its own, at the value it has."""
    ctx.arc(x + 0.5, y + 0.9, r, 0, 2 * math.pi)
    set_colour(ctx, INK, 0.45)
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x, y, 0, r, [(0, VINYL_LIGHT), (1, INK)], fx=x - r * 0.4, fy=y - r * 0.5))
    ctx.fill()
    ctx.arc(x, y, r * 0.62, 0, 2 * math.pi)
    ctx.set_source(linear(x, y - r, x, y + r, [(0, lighter(STEEL_DARK, 0.35)), (1, INK)]))
    ctx.fill()
    if angle is None:
        return
    ctx.move_to(x + math.sin(angle) * r * 0.2, y - math.cos(angle) * r * 0.2)
    ctx.line_to(x + math.sin(angle) * r * 0.95, y - math.cos(angle) * r * 0.95)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.set_line_width(max(0.7, r * 0.18))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
