"""The librarian pages and their alert window: the page background, the action display's
frame, the drag-and-drop hint, the trash, the folder key and the alert's plate.

The page background (777 x 350) leaves its places to the program: a dark band at the top for
the white title (baseline y 60) and the list-mode keys (y 48..61), two light wells for the lists
(60, 86 and 340, 86, each 225 x 200), a dark column on the right for the action display
(592, 90), the hint (612, 128, 60 x 60) and the trash (610, 208, 64 x 64), and a light floor
for the black captions, bars and time left (y 290..336). The alert's plate is drawn where the
program shows it: the source rectangle (50, 50, 350, 150) of a 492 x 350 canvas; the report's
taller plate fills its own picture, with a well for the list.
"""

import math

import cairo

import lettering
import style
from registry import family

BAND = 63
COLUMN = (584, 80, 116, 206)
LISTS = ((60, 86, 225, 200), (340, 86, 225, 200))
DISPLAY_BLUE = (0.05, 0.13, 0.30)
DISPLAY_BLUE_LIGHT = (0.16, 0.36, 0.70)


def _well(ctx, x, y, w, h, radius=3.0, depth=3.0):
    """A recess cut into the panel: dark rim, light lower edge."""
    def rim(c):
        style.rounded_rect(c, x - depth, y - depth, w + 2 * depth, h + 2 * depth, radius + depth)

    rim(ctx)
    ctx.set_source(style.linear(0, y - depth, 0, y + h + depth,
                                [(0, style.INK), (0.5, style.STEEL_DARK), (1, style.STEEL)]))
    ctx.fill()
    style.highlight_edge(ctx, x - depth + radius, y + h + depth - 0.5, x + w + depth - radius,
                         y + h + depth - 0.5, alpha=0.6)


def _page_panel(ctx, w, h):
    style.plate(ctx, 0, 0, w, h, style.ALUMINIUM, seed=57, density=0.3)


def _page_band(ctx, w):
    ctx.rectangle(0, 0, w, BAND)
    ctx.set_source(style.linear(0, 0, 0, BAND, [(0, style.STEEL), (0.35, style.STEEL_DARK), (1, style.INK)]))
    ctx.fill()
    style.grain(ctx, 0, 0, w, BAND, seed=11, density=0.35, alpha=0.05)
    style.highlight_edge(ctx, 0, 0.5, w, 0.5, alpha=0.35)
    # An amber rule under the band, then its shadow on the panel.
    ctx.rectangle(0, BAND, w, 1.5)
    style.set_colour(ctx, style.AMBER, 0.9)
    ctx.fill()
    ctx.rectangle(0, BAND + 1.5, w, 4)
    ctx.set_source(style.linear(0, BAND + 1.5, 0, BAND + 5.5, [(0, style.INK, 0.35), (1, style.INK, 0.0)]))
    ctx.fill()
    for x in (14, w - 14):
        style.screw(ctx, x, 14, 4.0)
    lettering.engraved(ctx, "CORVANE", w - 80, 20, 7, style.ALUMINIUM_DARK, light_alpha=0.1)


def _page_column(ctx):
    x, y, w, h = COLUMN
    _well(ctx, x, y, w, h, radius=6.0, depth=2.0)
    style.rounded_rect(ctx, x, y, w, h, 6.0)
    ctx.set_source(style.linear(0, y, 0, y + h, [(0, style.STEEL_DARK), (1, style.darker(style.STEEL_DARK, 0.3))]))
    ctx.fill()
    ctx.save()
    style.rounded_rect(ctx, x, y, w, h, 6.0)
    ctx.clip()
    style.grain(ctx, x, y, w, h, seed=23, density=0.4, alpha=0.05)
    ctx.restore()
    cx = x + w / 2.0
    lettering.engraved(ctx, "DRAG", cx, 120, 5, style.ALUMINIUM_DARK, light_alpha=0.08)
    lettering.engraved(ctx, "ERASE", cx, 279, 5, style.ALUMINIUM_DARK, light_alpha=0.08)


def _page_floor(ctx, w, h):
    lip = 8
    ctx.rectangle(0, h - lip, w, lip)
    ctx.set_source(style.brushed(0, h - lip, w, lip, style.ALUMINIUM_DARK))
    ctx.fill()
    style.highlight_edge(ctx, 0, h - lip + 0.5, w, h - lip + 0.5, alpha=0.5)
    # Seats of the two progress bars.
    for bx in (60, 408):
        _well(ctx, bx, 316, 315, 20, radius=2.0, depth=1.5)


@family("librarian-background")
def draw_background(ctx, picture):
    w, h = picture.width, picture.height
    _page_panel(ctx, w, h)
    _page_band(ctx, w)
    for (x, y, lw, lh) in LISTS:
        _well(ctx, x, y, lw, lh)
    _page_column(ctx)
    _page_floor(ctx, w, h)


@family("action-frame")
def draw_action_frame(ctx, picture):
    w, h = float(picture.width), float(picture.height)

    def bezel(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1.0, h - 1.0, 4.0)

    def glass(c):
        style.rounded_rect(c, 3.0, 2.5, w - 6.0, h - 5.0, 2.5)

    bezel(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, DISPLAY_BLUE_LIGHT), (0.5, style.mix(DISPLAY_BLUE_LIGHT, DISPLAY_BLUE, 0.5)),
                                              (1, DISPLAY_BLUE_LIGHT)]))
    ctx.fill()
    glass(ctx)
    ctx.set_source(style.linear(0, 2.5, 0, h - 2.5, [(0, style.INK), (0.45, DISPLAY_BLUE), (1, style.darker(DISPLAY_BLUE, 0.4))]))
    ctx.fill()
    ctx.save()
    glass(ctx)
    ctx.clip()
    ctx.rectangle(3, 2.5, w * 0.55, (h - 5.0) / 2.0)
    ctx.set_source_rgba(1, 1, 1, 0.05)
    ctx.fill()
    ctx.restore()
    style.outline(ctx, bezel, style.INK, 1.0, 0.9)


@family("drag-hint")
def draw_drag_hint(ctx, picture):
    s = picture.width / 100.0
    ctx.scale(s, s)
    # A card of three list rows, lifted and tilted.
    ctx.save()
    ctx.translate(30, 26)
    ctx.rotate(-0.18)

    def card(c):
        style.rounded_rect(c, -22, -16, 44, 32, 4)

    style.soft_shadow(ctx, card, dx=2.0, dy=4.0, spread=4, alpha=0.4)
    card(ctx)
    ctx.set_source(style.linear(0, -16, 0, 16, [(0, style.ALUMINIUM_LIGHT), (1, style.ALUMINIUM)]))
    ctx.fill()
    style.outline(ctx, card, style.INK, 1.5)
    for i, colour in enumerate((style.AMBER, style.STEEL, style.STEEL)):
        style.rounded_rect(ctx, -16, -10 + i * 8, 32 if i == 0 else 24, 4.5, 2)
        style.set_colour(ctx, colour)
        ctx.fill()
    ctx.restore()

    # A broad amber arrow sweeping down towards the trash below.
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(52, 30)
    ctx.curve_to(78, 32, 84, 52, 74, 74)
    ctx.set_line_width(11)
    style.set_colour(ctx, style.INK, 0.5)
    ctx.stroke_preserve()
    ctx.set_line_width(8)
    style.set_colour(ctx, style.AMBER)
    ctx.stroke()
    ctx.move_to(60, 70)
    ctx.line_to(72, 94)
    ctx.line_to(89, 73)
    ctx.close_path()
    style.set_colour(ctx, style.AMBER)
    ctx.fill_preserve()
    style.set_colour(ctx, style.INK, 0.6)
    ctx.set_line_width(1.5)
    ctx.stroke()


@family("trash")
def draw_trash(ctx, picture):
    s = picture.width / 128.0
    ctx.scale(s, s)
    style.floor_shadow(ctx, 64, 118, 40, 7, alpha=0.6)

    def body(c):
        c.move_to(26, 34)
        c.line_to(102, 34)
        c.line_to(94, 114)
        c.curve_to(93, 118, 90, 120, 86, 120)
        c.line_to(42, 120)
        c.curve_to(38, 120, 35, 118, 34, 114)
        c.close_path()

    body(ctx)
    ctx.set_source(style.cylinder(26, 76, style.ALUMINIUM_DARK, shine=0.6, shade=0.5))
    ctx.fill()
    # Ribs.
    for i in range(5):
        t = (i + 1) / 6.0
        top_x = 26 + 76 * t
        bottom_x = 34 + 60 * t
        ctx.move_to(top_x, 42)
        ctx.line_to(bottom_x - (bottom_x - 64) * 0.05, 110)
        style.set_colour(ctx, style.STEEL_DARK, 0.55)
        ctx.set_line_width(3.0)
        ctx.stroke()
        ctx.move_to(top_x + 1.8, 42)
        ctx.line_to(bottom_x + 1.5, 110)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(1.0)
        ctx.stroke()
    style.outline(ctx, body, style.INK, 2.0)

    # The lid and its handle.
    def lid(c):
        style.rounded_rect(c, 18, 22, 92, 13, 4)

    def handle(c):
        style.rounded_rect(c, 50, 12, 28, 12, 4)

    handle(ctx)
    style.set_colour(ctx, style.STEEL)
    ctx.fill()
    style.rounded_rect(ctx, 55, 16, 18, 6, 2)
    style.set_colour(ctx, style.INK)
    ctx.fill()
    style.outline(ctx, handle, style.INK, 1.5)
    lid(ctx)
    ctx.set_source(style.linear(0, 22, 0, 35, [(0, style.ALUMINIUM_LIGHT), (0.6, style.ALUMINIUM), (1, style.STEEL)]))
    ctx.fill()
    style.outline(ctx, lid, style.INK, 2.0)
    style.highlight_edge(ctx, 24, 23.5, 104, 23.5, alpha=0.8)


@family("folder-button")
def draw_folder_button(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    lit = bool(picture.options.get("pressed", False))

    def key(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1.0, h - 1.0, 2.5)

    key(ctx)
    ctx.set_source(style.linear(0, 0, 0, h, [(0, style.INK if lit else style.STEEL), (1, style.STEEL_DARK)]))
    ctx.fill()
    style.outline(ctx, key, style.INK, 1.0)
    colour = style.AMBER_LIGHT if lit else style.AMBER
    # A folder: its tab, then its body.
    ctx.move_to(6, 3)
    ctx.line_to(9, 3)
    ctx.line_to(10, 4)
    ctx.line_to(14.5, 4)
    ctx.line_to(14.5, 8.5)
    ctx.line_to(5.5, 8.5)
    ctx.line_to(5.5, 3.5)
    ctx.close_path()
    style.set_colour(ctx, colour)
    ctx.fill()
    ctx.rectangle(5.5, 5, 9, 0.8)
    style.set_colour(ctx, style.darker(colour, 0.4))
    ctx.fill()
    if lit:
        style.glow(ctx, w / 2.0, h / 2.0, w / 2.5, style.AMBER, 0.3)


def _alert_plate(ctx, x, y, pw, ph):
    """The alert's plate: a dark strip with two screws and the maker's name at the top, the
    seat of the buttons 34 pixels above the bottom, and the plate's edge."""
    style.plate(ctx, x, y, pw, ph, style.ALUMINIUM, seed=91)

    # A dark strip at the top with two screws, and the amber rule under it.
    ctx.rectangle(x, y, pw, 18)
    ctx.set_source(style.linear(0, y, 0, y + 18, [(0, style.STEEL), (1, style.INK)]))
    ctx.fill()
    ctx.rectangle(x, y + 18, pw, 1.2)
    style.set_colour(ctx, style.AMBER, 0.9)
    ctx.fill()
    for sx in (x + 10, x + pw - 10):
        style.screw(ctx, sx, y + 9, 3.5)
    lettering.engraved(ctx, "CORVANE", x + pw / 2.0, y + 9, 6, style.ALUMINIUM_DARK, light_alpha=0.1)

    # The seat of the buttons.
    seat = y + ph - 34
    _well(ctx, x + 20, seat, pw - 40, 21, radius=3.0, depth=1.5)
    style.rounded_rect(ctx, x + 20, seat, pw - 40, 21, 3.0)
    ctx.set_source(style.linear(0, seat, 0, seat + 21, [(0, style.STEEL_DARK), (1, style.STEEL)]))
    ctx.fill()

    # The plate's edge.
    ctx.rectangle(x + 0.5, y + 0.5, pw - 1, ph - 1)
    style.set_colour(ctx, style.INK, 0.9)
    ctx.set_line_width(1.0)
    ctx.stroke()
    style.highlight_edge(ctx, x + 1, y + 19.5 + 0.6, x + pw - 1, y + 19.5 + 0.6, alpha=0.5)


@family("alert-background")
def draw_alert_background(ctx, picture):
    w, h = picture.width, picture.height
    ctx.rectangle(0, 0, w, h)
    style.set_colour(ctx, style.STEEL_DARK)
    ctx.fill()
    _alert_plate(ctx, 50, 50, 350, 150)


@family("alert-report-background")
def draw_alert_report_background(ctx, picture):
    """The alert's plate made taller for a report, with a well for its list; the picture is
    the window itself. Options: "list" is the list's rectangle [x, y, w, h]."""
    _alert_plate(ctx, 0, 0, picture.width, picture.height)
    x, y, w, h = picture.options["list"]
    _well(ctx, x, y, w, h, radius=2.0, depth=2.0)
