"""Speaker cabinets: the editor picture and the back, front and flagged-front views.

Options: layout (the layout name in lower case, "err" for the unknown layout) and view
("front", "back" or "flagged": the front of a cabinet whose record carries the cabinet flag,
drawn in light covering). Each cabinet shows its speaker layout at a common scale, capped so
that the largest single speaker fills the picture, with the layout engraved on its plate.
"""

import math

import lettering
import style
from registry import family

BORDER = 1.9      # covering around the baffle, inches
TOP_BORDER = 3.6  # the top band carries the plate
CELL = 1.1        # speaker pitch as a multiple of its diameter
PORT_HEIGHT = 4.0  # height of the port strip of bass cabinets, inches


def _grid(columns, rows, diameter):
    cell = diameter * CELL
    speakers = [(diameter, (c + 0.5) * cell, (r + 0.5) * cell) for r in range(rows) for c in range(columns)]
    return columns * cell, rows * cell, speakers


def _mixed():
    top, bottom = 12.0, 10.0
    width = 2 * bottom * CELL
    speakers = [(top, width / 2, top * CELL / 2)]
    speakers += [(bottom, (c + 0.5) * bottom * CELL, top * CELL + bottom * CELL / 2) for c in range(2)]
    return width, (top + bottom) * CELL, speakers


def _layout(name):
    """Returns (baffle width, baffle height, speakers as (diameter, x, y), ports, slanted)."""
    grids = {
        "2x10": (2, 1, 10), "4x10": (2, 2, 10), "6x10": (2, 3, 10), "8x10": (2, 4, 10),
        "1x12": (1, 1, 12), "2x12": (2, 1, 12), "4x12": (2, 2, 12),
        "1x15": (1, 1, 15), "1x18": (1, 1, 18), "4x6": (2, 2, 6.5), "2x15": (1, 2, 15),
        "err": (2, 2, 12),
    }
    if name == "mix":
        width, height, speakers = _mixed()
    else:
        width, height, speakers = _grid(*grids[name])
    if name == "err":
        speakers = []
    ports = name in ("1x15", "1x18", "2x15")
    if ports:
        height += PORT_HEIGHT
    return width, height, speakers, ports, name == "4x12"


def _box_size(name):
    width, height, _, _, _ = _layout(name)
    return width + 2 * BORDER, height + BORDER + TOP_BORDER


def _scale(name, width, height):
    """Pixels per inch: the cabinet fits the picture, no larger than the largest single."""

    def fit(layout):
        box_w, box_h = _box_size(layout)
        return min((width - 3.0) / box_w, (height - 5.0) / box_h)

    return min(fit(name), fit("1x18"))


def _speaker(ctx, x, y, r):
    # Basket rim with its fixing screws.
    ctx.arc(x, y + r * 0.04, r * 1.02, 0, 2 * math.pi)
    style.set_colour(ctx, style.INK, 0.7)
    ctx.fill()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(style.linear(x, y - r, x, y + r, [(0, style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    if r > 6:
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2
            style.screw(ctx, x + math.cos(a) * r * 0.92, y + math.sin(a) * r * 0.92, max(0.6, r * 0.06))
    # Surround, cone and dust cap, lit from the top left.
    ctx.arc(x, y, r * 0.86, 0, 2 * math.pi)
    ctx.set_source(style.radial(x, y, r * 0.7, r * 0.86, [(0, style.darker(style.CONE, 0.3)), (0.5, style.lighter(style.CONE, 0.12)), (1, style.darker(style.CONE, 0.5))]))
    ctx.fill()
    ctx.arc(x, y, r * 0.74, 0, 2 * math.pi)
    ctx.set_source(style.radial(x, y, r * 0.1, r * 0.74, [(0, style.lighter(style.CONE, 0.25)), (1, style.darker(style.CONE, 0.35))],
                                fx=x - r * 0.15, fy=y - r * 0.2))
    ctx.fill()
    if r > 8:
        for ring in (0.5, 0.62):
            ctx.arc(x, y, r * ring, 0, 2 * math.pi)
            ctx.set_source_rgba(1, 1, 1, 0.05)
            ctx.set_line_width(0.5)
            ctx.stroke()
    cap = r * 0.3
    ctx.arc(x, y, cap, 0, 2 * math.pi)
    ctx.set_source(style.radial(x, y, 0, cap, [(0, style.lighter(style.CONE, 0.45)), (0.7, style.CONE), (1, style.INK)],
                                fx=x - cap * 0.35, fy=y - cap * 0.45))
    ctx.fill()
    ctx.arc(x, y, r * 0.86, math.pi * 1.05, math.pi * 1.45)
    ctx.set_source_rgba(1, 1, 1, 0.18)
    ctx.set_line_width(max(0.5, r * 0.05))
    ctx.stroke()


def _port(ctx, x, y, w, h):
    style.rounded_rect(ctx, x, y, w, h, h / 2)
    ctx.set_source(style.linear(x, y, x, y + h, [(0, style.INK), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.rounded_rect(ctx, x, y, w, h, h / 2)
    ctx.set_source_rgba(1, 1, 1, 0.12)
    ctx.set_line_width(0.6)
    ctx.stroke()


def _corner(ctx, x, y, size, sx, sy):
    """Aluminium corner protector at a box corner; sx, sy point inwards."""
    ctx.move_to(x, y)
    ctx.line_to(x + sx * size, y)
    ctx.line_to(x + sx * size, y + sy * size * 0.35)
    ctx.line_to(x + sx * size * 0.35, y + sy * size * 0.35)
    ctx.line_to(x + sx * size * 0.35, y + sy * size)
    ctx.line_to(x, y + sy * size)
    ctx.close_path()
    ctx.set_source(style.linear(x, y, x + sx * size, y + sy * size, [(0, style.ALUMINIUM_LIGHT), (1, style.ALUMINIUM_DARK)]))
    ctx.fill()


def _label(name):
    return name.upper() if name in ("err", "mix") else name


def _plate(ctx, text, cx, cy, ppi):
    size = max(4.0, ppi * 1.6)
    w = lettering.text_width(text, size) + size * 1.4
    h = size + 2.8
    style.rounded_rect(ctx, cx - w / 2, cy - h / 2, w, h, h * 0.25)
    ctx.set_source(style.brushed(cx - w / 2, cy - h / 2, w, h, style.ALUMINIUM))
    ctx.fill()
    lettering.draw_text(ctx, text, cx, cy, size, style.INK, weight=max(0.55, size * 0.15))


def _covering(ctx, x, y, w, h, radius, colour, seed):
    style.rounded_rect(ctx, x, y, w, h, radius)
    ctx.set_source(style.linear(x, y, x, y + h, [(0, style.lighter(colour, 0.12)), (0.15, colour), (1, style.darker(colour, 0.25))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    style.grain(ctx, x, y, w, h, seed, density=0.35, alpha=0.045)
    ctx.restore()
    # Edge catching the light along the top and the left.
    style.highlight_edge(ctx, x + radius, y + 0.5, x + w - radius, y + 0.5, alpha=0.25)


def _front(ctx, x, y, ppi, covering, speakers, ports, slanted, baffle_w, baffle_h):
    bx, by = x + BORDER * ppi, y + TOP_BORDER * ppi
    bw, bh = baffle_w * ppi, baffle_h * ppi
    ctx.rectangle(bx - 0.5, by - 0.5, bw + 1, bh + 1)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    ctx.rectangle(bx, by, bw, bh)
    ctx.set_source(style.linear(bx, by, bx, by + bh, [(0, style.VINYL_LIGHT), (1, style.VINYL)]))
    ctx.fill()
    if slanted:
        # The upper baffle leans back: it catches more light, with a fold across the middle.
        ctx.rectangle(bx, by, bw, bh / 2)
        ctx.set_source_rgba(1, 1, 1, 0.07)
        ctx.fill()
        style.highlight_edge(ctx, bx, by + bh / 2, bx + bw, by + bh / 2, alpha=0.22, width=0.7)
    for diameter, sx, sy in speakers:
        _speaker(ctx, bx + sx * ppi, by + sy * ppi, diameter * ppi / 2)
    if ports:
        port_h = PORT_HEIGHT * ppi * 0.45
        port_y = by + bh - PORT_HEIGHT * ppi * 0.75
        for k in range(2):
            _port(ctx, bx + bw * (0.1 + k * 0.5), port_y, bw * 0.3, port_h)
    if not speakers:
        lettering.draw_text(ctx, "?", bx + bw / 2, by + bh / 2, bh * 0.45, style.AMBER, weight=max(1.2, bh * 0.06))
    # Piping around the baffle.
    ctx.rectangle(bx - 0.7, by - 0.7, bw + 1.4, bh + 1.4)
    style.set_colour(ctx, style.darker(covering, 0.5) if covering == style.CREAM else style.ALUMINIUM_DARK, 0.8)
    ctx.set_line_width(0.6)
    ctx.stroke()


def _back(ctx, name, x, y, w, h, ppi):
    inset = BORDER * ppi
    px, py, pw, ph = x + inset, y + inset, w - 2 * inset, h - 2 * inset
    ctx.rectangle(px, py, pw, ph)
    ctx.set_source(style.linear(px, py, px, py + ph, [(0, style.STEEL_DARK), (1, style.darker(style.STEEL_DARK, 0.4))]))
    ctx.fill()
    style.grain(ctx, px, py, pw, ph, 7, density=0.3, alpha=0.06)
    # Recessed panel edge: dark above, light below.
    style.highlight_edge(ctx, px, py + ph - 0.5, px + pw, py + ph - 0.5, alpha=0.2)
    ctx.rectangle(px, py, pw, 0.8)
    style.set_colour(ctx, style.INK, 0.8)
    ctx.fill()
    screw_r = max(0.6, ppi * 0.3)
    for sx in (px + screw_r * 2.5, px + pw - screw_r * 2.5):
        for sy in (py + screw_r * 2.5, py + ph - screw_r * 2.5):
            style.screw(ctx, sx, sy, screw_r)
    # Jack plate with two sockets and the layout engraved.
    jw, jh = min(pw * 0.62, 11 * ppi), min(ph * 0.38, 7 * ppi)
    jx, jy = x + w / 2 - jw / 2, py + ph * 0.58 - jh / 2
    style.soft_shadow(ctx, lambda c: style.rounded_rect(c, jx, jy, jw, jh, jh * 0.12), dx=0.5, dy=1.0, spread=1, alpha=0.4)
    style.rounded_rect(ctx, jx, jy, jw, jh, jh * 0.12)
    ctx.set_source(style.brushed(jx, jy, jw, jh, style.ALUMINIUM))
    ctx.fill()
    size = min(jh * 0.3, ppi * 1.3)
    jack_y = jy + jh * 0.5
    if size >= 3.5:
        lettering.draw_text(ctx, _label(name), jx + jw / 2, jy + jh * 0.3, size, style.INK, weight=max(0.55, size * 0.15))
        jack_y = jy + jh * 0.7
    jack_r = max(1.0, min(jw * 0.09, jh * 0.17))
    for k in (0.33, 0.67):
        cx, cy = jx + jw * k, jack_y
        ctx.arc(cx, cy, jack_r, 0, 2 * math.pi)
        ctx.set_source(style.radial(cx, cy, 0, jack_r, [(0, style.ALUMINIUM_LIGHT), (1, style.STEEL)]))
        ctx.fill()
        ctx.arc(cx, cy, jack_r * 0.5, 0, 2 * math.pi)
        style.set_colour(ctx, style.INK)
        ctx.fill()


@family("cabinet")
def draw(ctx, picture):
    name = picture.options["layout"]
    view = picture.options["view"]
    baffle_w, baffle_h, speakers, ports, slanted = _layout(name)
    box_w, box_h = _box_size(name)
    ppi = _scale(name, picture.width, picture.height)
    w, h = box_w * ppi, box_h * ppi
    x = (picture.width - w) / 2
    y = picture.height - 3.0 - h
    covering = style.CREAM if view == "flagged" else style.VINYL

    style.floor_shadow(ctx, picture.width / 2, y + h, w * 0.58, 2.6, alpha=0.5)
    _covering(ctx, x, y, w, h, ppi * 0.9, covering, len(name))
    if view == "back":
        _back(ctx, name, x, y, w, h, ppi)
    else:
        _front(ctx, x, y, ppi, covering, speakers, ports, slanted, baffle_w, baffle_h)
        _plate(ctx, _label(name), x + w / 2, y + TOP_BORDER * ppi / 2, ppi)
    corner = max(2.0, ppi * 1.6)
    for cx, sx in ((x, 1), (x + w, -1)):
        for cy, sy in ((y, 1), (y + h, -1)):
            _corner(ctx, cx, cy, corner, sx, sy)
