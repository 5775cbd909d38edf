#!/usr/bin/python3
"""Measures how well text stands out from what is behind it.

A subject is one thing drawn twice: with its text and without it. Where the two differ is
text; each connected patch of it is one mark (a letter, or letters that touch). A mark's
contrast is the best contrast ratio (the accessibility formula on relative luminance) between
one of its pixels and the same pixel without the text: the core of a stroke against what lies
right behind it. Every mark must reach the limit, 4.5:1 unless told otherwise.

    scripts/text_contrast.py FOLDER...    # each NAME.png beside a NAME.textless.png
    scripts/text_contrast.py --pictures   # the lettering of every picture, drawn enlarged

The gui tests write such pairs of the pages and dialogs. Pictures are drawn at four times
their size, so that thin strokes show their own colour rather than a blend with the metal; one
the pages lay over another is measured over it (BACKDROPS), and text over what stays clear is
not measured.
Needs Debian's python3-numpy, and python3-cairo for --pictures. Exits 1 when a mark falls
short, listing the worst ones.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import numpy  # noqa: E402

PICTURE_SCALE = 4
DIFFERENCE = 10      # a channel moving by more than this (of 255) is text
SMALLEST_MARK = 6    # fewer pixels than this: an edge pixel, not a mark

# Pictures the pages lay over another one: the picture under it and where this one's top left
# corner sits on it, as the pages' layouts have it.
BACKDROPS = {
    "pello_background_markings": ("pello_background", 0, 0),
    "pello_eq_guitar": ("pello_background", 6, 268),
    "pello_eq_bass": ("pello_background", 6, 268),
    "hr_background": ("hr_underlay", 0, 0),
    "ks640_character_off": ("ks640_background", 66, 212),
    "ks640_character_on": ("ks640_background", 66, 212),
    "ks640_front_back_off": ("ks640_background", 321, 304),
    "ks640_front_back_on": ("ks640_background", 321, 304),
    "ks640_eq_guitar": ("ks640_background", 596, 66),
    "ks640_eq_bass": ("ks640_background", 596, 66),
    "ks640_unit_db": ("ks640_background", 804, 318),
    "ks640_unit_percent": ("ks640_background", 804, 318),
}


def relative_luminance(rgb):
    """rgb: float array (..., 3) in 0..1, sRGB."""
    linear = numpy.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return linear @ numpy.array([0.2126, 0.7152, 0.0722])


def contrast(a, b):
    high, low = numpy.maximum(a, b), numpy.minimum(a, b)
    return (high + 0.05) / (low + 0.05)


def marks(mask):
    """The connected patches of a boolean image, as lists of (y, x), eight neighbours apart."""
    remaining = set(zip(*numpy.nonzero(mask)))
    while remaining:
        seed = remaining.pop()
        patch, todo = [seed], [seed]
        while todo:
            y, x = todo.pop()
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    neighbour = (y + dy, x + dx)
                    if neighbour in remaining:
                        remaining.remove(neighbour)
                        patch.append(neighbour)
                        todo.append(neighbour)
        yield patch


def measure(with_text, without_text, scale=1):
    """Every mark of a subject as (contrast, x, y), x and y where it starts in the subject's own
    pixels. Images are (h, w, 4) uint8 RGBA arrays, not premultiplied. Pixels of the text-free
    image that are not opaque have no known background: text over them is not measured."""
    if with_text.shape != without_text.shape:
        raise ValueError("the two images differ in size")
    moved = numpy.abs(with_text.astype(int) - without_text.astype(int)).max(axis=2) > DIFFERENCE
    moved &= without_text[:, :, 3] == 255
    text = relative_luminance(with_text[:, :, :3] / 255.0)
    behind = relative_luminance(without_text[:, :, :3] / 255.0)
    ratio = contrast(text, behind)
    found = []
    for patch in marks(moved):
        if len(patch) < SMALLEST_MARK:
            continue
        ys, xs = zip(*patch)
        found.append((float(ratio[ys, xs].max()), min(xs) / scale, min(ys) / scale))
    return found


def read_png(path):
    import cairo
    return cairo_pixels(cairo.ImageSurface.create_from_png(path))


def cairo_pixels(surface):
    """A cairo ARGB32 surface (premultiplied BGRA in memory) as RGBA, not premultiplied."""
    surface.flush()
    h, w, stride = surface.get_height(), surface.get_width(), surface.get_stride()
    raw = numpy.frombuffer(bytes(surface.get_data()), numpy.uint8).reshape(h, stride)[:, :w * 4]
    bgra = raw.reshape(h, w, 4).astype(float)
    alpha = bgra[:, :, 3:4]
    rgb = numpy.where(alpha > 0, bgra[:, :, 2::-1] * 255.0 / numpy.maximum(alpha, 1), 0)
    return numpy.concatenate([rgb, alpha], axis=2).round().clip(0, 255).astype(numpy.uint8)


def folder_subjects(folders):
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if name.endswith(".textless.png"):
                continue
            stem = name[:-len(".png")]
            textless = os.path.join(folder, stem + ".textless.png")
            if name.endswith(".png") and os.path.exists(textless):
                yield stem, read_png(os.path.join(folder, name)), read_png(textless), 1


def picture_subjects(names):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures"))
    import cairo
    import generate
    import lettering

    pictures, problems = generate.load_list()
    if problems:
        raise SystemExit("\n".join(problems))
    by_name = {picture.name: picture for picture in pictures}
    draw_text = lettering.draw_text

    def over_backdrop(picture, surface):
        """The picture as the page shows it, laid over what lies under it there."""
        if picture.name not in BACKDROPS:
            return surface
        under, x, y = BACKDROPS[picture.name]
        laid = cairo.ImageSurface(cairo.FORMAT_ARGB32, surface.get_width(), surface.get_height())
        ctx = cairo.Context(laid)
        ctx.set_source_surface(generate.draw(by_name[under], PICTURE_SCALE), -x * PICTURE_SCALE, -y * PICTURE_SCALE)
        ctx.paint()
        ctx.set_source_surface(surface, 0, 0)
        ctx.paint()
        return laid

    for picture in pictures:
        if names and picture.name not in names:
            continue
        with_text = over_backdrop(picture, generate.draw(picture, PICTURE_SCALE))
        lettering.draw_text = lambda *args, **kwargs: None
        try:
            without_text = over_backdrop(picture, generate.draw(picture, PICTURE_SCALE))
        finally:
            lettering.draw_text = draw_text
        yield picture.name, cairo_pixels(with_text), cairo_pixels(without_text), PICTURE_SCALE


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folders", nargs="*", help="folders of NAME.png and NAME.textless.png pairs")
    parser.add_argument("--pictures", action="store_true", help="measure the pictures' lettering")
    parser.add_argument("--picture", action="append", default=[], help="with --pictures: only this one")
    parser.add_argument("--limit", type=float, default=4.5, help="the least contrast ratio (4.5)")
    args = parser.parse_args()
    if not args.folders and not args.pictures:
        parser.error("name a folder or --pictures")

    subjects = picture_subjects(args.picture) if args.pictures else folder_subjects(args.folders)
    measured, short = 0, []
    for name, with_text, without_text, scale in subjects:
        found = measure(with_text, without_text, scale)
        measured += len(found)
        short += [(ratio, name, x, y) for ratio, x, y in found if ratio < args.limit]

    worst = {}
    for ratio, name, x, y in short:
        count, least = worst.get(name, (0, None))
        worst[name] = (count + 1, min(least, (ratio, x, y)) if least else (ratio, x, y))
    for name, (count, (ratio, x, y)) in sorted(worst.items(), key=lambda item: item[1][1]):
        print(f"{name}: {count} marks below the limit, the worst at ({x:.0f}, {y:.0f}): {ratio:.2f}:1",
              file=sys.stderr)
    print(f"{measured} marks measured, {len(short)} below {args.limit}:1")
    return 1 if short or measured == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
