"""Flat labelled push buttons of the pages: a dark steel key with amber-lit lettering.

Options: text (the marking, capitals) and pressed (the picture shown while the button is
held: the key sinks and its lettering lights up).
"""

import lettering
import style
from registry import family


@family("label-button")
def draw(ctx, picture):
    w, h = float(picture.width), float(picture.height)
    pressed = bool(picture.options.get("pressed", False))
    radius = min(3.0, h / 3.0)

    def key(c):
        style.rounded_rect(c, 0.5, 0.5, w - 1.0, h - 1.0, radius)

    key(ctx)
    if pressed:
        ctx.set_source(style.linear(0, 0, 0, h, [(0.0, style.INK), (1.0, style.STEEL_DARK)]))
    else:
        ctx.set_source(style.linear(0, 0, 0, h, [(0.0, style.STEEL), (1.0, style.STEEL_DARK)]))
    ctx.fill()

    if not pressed:
        style.highlight_edge(ctx, radius, 1.0, w - radius, 1.0, alpha=0.35)
    style.outline(ctx, key, style.INK, width=1.0, alpha=0.9)

    text = picture.options["text"]
    size = min(h * 0.55, 0.8 * w / lettering.text_width(text, 1.0))
    colour = style.AMBER_LIGHT if pressed else style.AMBER
    lettering.draw_text(ctx, text, w / 2.0, h / 2.0 + (0.5 if pressed else 0.0), size, colour)
    if pressed:
        style.glow(ctx, w / 2.0, h / 2.0, w / 3.0, style.AMBER, 0.25)
