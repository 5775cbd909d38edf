"""The microphone positioner: the studio corner in which the cabinet and microphone stand.

Option: part.
- "background" (opaque, drawn stretched over the component): the back wall with acoustic
  panels and a spotlight, and the wooden floor in perspective. The cabinet stands on the
  floor line at y 125; the floor runs from there to the bottom.
- "floor": the placement mat drawn at (35, 129) over the area in which the microphone can
  stand (the quadrilateral (198, 129), (198, 169), (35, 169), (171, 129) in component
  pixels); transparent outside the mat.
- "shadow": the microphone's soft shadow, stretched into a box whose point (63, 30) lies
  under the drawn microphone; it is drawn over the icon, so it stays faint near that point.
- "overlay" (drawn last, at its own size): the window's bezel and a faint reflection;
  transparent inside, so the microphone and the mat show through.
"""

import math

import style
from registry import family

FLOOR_LINE = 121.0              # where the wall meets the floor
VANISHING = (205.0, 20.0)       # floor boards run towards the cabinet
SPOT = (206.0, 60.0)            # the light on the cabinet
MAT_TOP_LEFT = 136.0            # the mat's slanted edge, in floor-strip pixels
MAT_W, MAT_H = 163.0, 40.0


def _wall(ctx, w):
    ctx.rectangle(0, 0, w, FLOOR_LINE)
    ctx.set_source(style.linear(0, 0, 0, FLOOR_LINE, [(0, style.darker(style.STEEL_DARK, 0.45)), (1, style.STEEL_DARK)]))
    ctx.fill()
    # Acoustic panels: rows of square wedges, each lit from the top left.
    size = 19.0
    top = 6.0
    rows = int((FLOOR_LINE - top - 8) // size)
    for row in range(rows):
        for column in range(int(w // size) + 1):
            x = column * size + (size / 2 if row % 2 else 0) - size / 2
            y = top + row * size
            _wedge(ctx, x + 1, y + 1, size - 2)
    # Skirting board.
    ctx.rectangle(0, FLOOR_LINE - 5, w, 5)
    ctx.set_source(style.linear(0, FLOOR_LINE - 5, 0, FLOOR_LINE, [(0, style.VINYL_LIGHT), (1, style.INK)]))
    ctx.fill()
    style.highlight_edge(ctx, 0, FLOOR_LINE - 4.5, w, FLOOR_LINE - 4.5, alpha=0.12)


def _wedge(ctx, x, y, s):
    cx, cy = x + s / 2, y + s / 2
    faces = [
        ([(x, y), (x + s, y), (cx, cy)], 0.06),          # top: lit
        ([(x, y), (cx, cy), (x, y + s)], 0.03),          # left
        ([(x + s, y), (x + s, y + s), (cx, cy)], -0.2),  # right
        ([(x, y + s), (cx, cy), (x + s, y + s)], -0.3),  # bottom: shade
    ]
    for points, light in faces:
        ctx.move_to(*points[0])
        for p in points[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        base = style.darker(style.VINYL_LIGHT, 0.2)
        style.set_colour(ctx, style.lighter(base, light) if light > 0 else style.darker(base, -light))
        ctx.fill()


def _floor(ctx, w, h):
    ctx.rectangle(0, FLOOR_LINE, w, h - FLOOR_LINE)
    wood = (0.30, 0.21, 0.14)
    ctx.set_source(style.linear(0, FLOOR_LINE, 0, h, [(0, style.darker(wood, 0.45)), (1, style.darker(wood, 0.15))]))
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, FLOOR_LINE, w, h - FLOOR_LINE)
    ctx.clip()
    style.grain(ctx, 0, FLOOR_LINE, w, h - FLOOR_LINE, seed=11, density=0.5, alpha=0.06)
    # Board joints converging towards the cabinet.
    vx, vy = VANISHING
    for k in range(-14, 15):
        bottom_x = vx + k * 26.0
        ctx.move_to(vx + (bottom_x - vx) * (FLOOR_LINE - vy) / (h - vy), FLOOR_LINE)
        ctx.line_to(bottom_x, h)
        style.set_colour(ctx, style.INK, 0.45)
        ctx.set_line_width(0.8)
        ctx.stroke()
    # Cross joints, closer together in the distance.
    for k in range(1, 8):
        y = FLOOR_LINE + (h - FLOOR_LINE) * (k / 8.0) ** 1.6
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        style.set_colour(ctx, style.INK, 0.18)
        ctx.set_line_width(0.6)
        ctx.stroke()
    ctx.restore()
    # Contact line along the wall.
    ctx.rectangle(0, FLOOR_LINE, w, 2)
    style.set_colour(ctx, style.INK, 0.6)
    ctx.fill()


def _spotlight(ctx, w, h):
    sx, sy = SPOT
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.radial(sx, sy, 0, 95, [(0, style.AMBER_LIGHT, 0.22), (0.5, style.AMBER, 0.08), (1, style.AMBER, 0.0)]))
    ctx.fill()
    # The pool of light on the floor in front of the cabinet.
    ctx.save()
    ctx.translate(sx - 12, 140)
    ctx.scale(1.0, 0.32)
    ctx.arc(0, 0, 110, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source(style.radial(sx - 12, 140, 0, 110, [(0, style.AMBER_LIGHT, 0.16), (1, style.AMBER, 0.0)]))
    ctx.fill()


def background(ctx, w, h):
    _wall(ctx, w)
    _floor(ctx, w, h)
    _spotlight(ctx, w, h)


def _mat_path(ctx, inset=0.0):
    ctx.move_to(MAT_TOP_LEFT + inset * 0.6, inset)
    ctx.line_to(MAT_W - inset, inset)
    ctx.line_to(MAT_W - inset, MAT_H - inset)
    ctx.line_to(inset * 1.8, MAT_H - inset)
    ctx.close_path()


def floor(ctx, w, h):
    ctx.scale(w / MAT_W, h / MAT_H)
    _mat_path(ctx, 0.5)
    ctx.set_source(style.linear(0, 0, 0, MAT_H, [(0, style.INK, 0.55), (1, style.INK, 0.7)]))
    ctx.fill()
    ctx.save()
    _mat_path(ctx, 0.5)
    ctx.clip()
    style.grain(ctx, 0, 0, MAT_W, MAT_H, seed=5, density=0.5, alpha=0.06)
    # Guide lines: distance every 25 %, and the rays of equal Center.
    style.set_colour(ctx, style.AMBER, 0.22)
    ctx.set_line_width(0.6)
    for k in (1, 2, 3):
        y = MAT_H * k / 4.0
        ctx.move_to(0, y)
        ctx.line_to(MAT_W, y)
    for c in (0.25, 0.5, 0.75):
        ctx.move_to(MAT_W - (MAT_W - MAT_TOP_LEFT) * c, 0)
        ctx.line_to(MAT_W - MAT_W * c, MAT_H)
    ctx.stroke()
    ctx.restore()
    # Amber tape along the edges of the mat.
    _mat_path(ctx, 0.7)
    style.set_colour(ctx, style.AMBER, 0.75)
    ctx.set_line_width(1.0)
    ctx.set_line_join(1)
    ctx.stroke()
    # The speaker's axis: Center 0 % runs along the right edge.
    ctx.move_to(MAT_W - 0.7, 0)
    ctx.line_to(MAT_W - 0.7, MAT_H)
    style.set_colour(ctx, style.AMBER_LIGHT, 0.9)
    ctx.set_line_width(1.2)
    ctx.stroke()


def shadow(ctx, w, h):
    ctx.scale(w / 65.0, h / 54.0)
    foot_x, foot_y = 61.0, 44.0
    tip_x, tip_y = 14.0, 24.0
    angle = math.atan2(tip_y - foot_y, tip_x - foot_x)
    length = math.hypot(tip_x - foot_x, tip_y - foot_y)
    ctx.save()
    ctx.translate(foot_x, foot_y)
    ctx.rotate(angle)
    # A soft blade from the foot to the tip, faintest near the foot where it crosses the icon.
    for spread, alpha in ((9.0, 0.13), (6.5, 0.17), (4.5, 0.21)):
        ctx.save()
        ctx.translate(length * 0.55, 0)
        ctx.scale(length * 0.5, spread)
        ctx.arc(0, 0, 1, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source(style.linear(0, 0, length, 0, [(0, style.INK, 0.0), (0.3, style.INK, alpha), (0.8, style.INK, alpha), (1, style.INK, 0.0)]))
        ctx.fill()
    ctx.restore()
    style.floor_shadow(ctx, foot_x - 1.0, foot_y + 1.0, 7.0, 2.5, alpha=0.3)


def overlay(ctx, w, h):
    # Inner shadow along the top and left edges: the window is set into the page.
    for x0, y0, x1, y1 in ((0, 0, 0, 9), (0, 0, 7, 0)):
        ctx.rectangle(0, 0, w, h)
        ctx.set_source(style.linear(x0, y0, x1, y1, [(0, style.INK, 0.55), (1, style.INK, 0.0)]))
        ctx.fill()
    # Darker corners draw the eye to the middle.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(style.radial(w * 0.55, h * 0.55, h * 0.55, w * 0.72, [(0, style.INK, 0.0), (1, style.INK, 0.45)]))
    ctx.fill()
    # A faint reflection across the top left.
    ctx.move_to(0, 0)
    ctx.line_to(w * 0.32, 0)
    ctx.line_to(0, h * 0.42)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 0.035)
    ctx.fill()
    # The bezel.
    style.rounded_rect(ctx, 0.75, 0.75, w - 1.5, h - 1.5, 4.0)
    ctx.rectangle(w, 0, -w, h)
    ctx.set_fill_rule(1)  # even-odd: only the corners outside the rounded frame
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.fill()
    style.rounded_rect(ctx, 0.75, 0.75, w - 1.5, h - 1.5, 4.0)
    style.set_colour(ctx, style.INK, 0.95)
    ctx.set_line_width(1.5)
    ctx.stroke()
    style.highlight_edge(ctx, 5, h - 0.5, w - 5, h - 0.5, alpha=0.18)


PARTS = {"background": background, "floor": floor, "shadow": shadow, "overlay": overlay}


@family("mic-positioner")
def draw(ctx, picture):
    PARTS[picture.options["part"]](ctx, picture.width, picture.height)
