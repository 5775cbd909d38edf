#!/usr/bin/python3
"""Draws every picture listed in src/resources/pictures.json into src/resources/pictures/.

The PNGs are committed, so building the program never runs this script. To redraw them you
need Debian's pycairo:

    sudo apt-get install python3-cairo
    scripts/pictures/generate.py            # draw every picture
    scripts/pictures/generate.py NAME ...   # draw only these
    scripts/pictures/generate.py --check    # fail when a PNG differs from its drawing

It runs on Debian's own Python (/usr/bin/python3), which is where python3-cairo installs.
Drawing is deterministic: the same script and cairo give the same pixels.
"""

import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean

import cairo  # noqa: E402

import families  # noqa: E402,F401  (registers the drawing functions)
import registry  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
LIST_PATH = os.path.join(ROOT, "src", "resources", "pictures.json")
OUTPUT_DIR = os.path.join(ROOT, "src", "resources", "pictures")

NAME_PATTERN = re.compile(r"^[a-z][a-z0-9_]*$")


class Picture:
    """One listed picture; for a strip, frame is the index of the frame being drawn."""

    def __init__(self, entry):
        self.name = entry["name"]
        self.family = entry["family"]
        self.width = entry["width"]
        self.height = entry["height"]
        self.frames = entry.get("frames", 1)
        self.strip = entry.get("strip", "vertical")
        self.options = entry.get("options", {})
        self.frame = 0

    def surface_size(self):
        if self.strip == "horizontal":
            return self.width * self.frames, self.height
        return self.width, self.height * self.frames


def load_list():
    with open(LIST_PATH, encoding="utf-8") as f:
        entries = json.load(f)["pictures"]
    pictures, problems, seen = [], [], set()
    for entry in entries:
        picture = Picture(entry)
        if not NAME_PATTERN.match(picture.name):
            problems.append(f"{picture.name}: names are lower case letters, digits and _")
        if picture.name in seen:
            problems.append(f"{picture.name}: listed twice")
        seen.add(picture.name)
        for key in ("width", "height", "frames"):
            value = getattr(picture, key)
            if not isinstance(value, int) or value < 1:
                problems.append(f"{picture.name}: {key} must be a whole number above 0")
        if picture.strip not in ("vertical", "horizontal"):
            problems.append(f"{picture.name}: strip is vertical or horizontal")
        if registry.drawer(picture.family) is None:
            problems.append(f"{picture.name}: no drawer for family {picture.family!r} "
                            f"(known: {', '.join(registry.names())})")
        pictures.append(picture)
    return pictures, problems


def draw(picture, scale=1):
    """The picture's pixels; a scale above 1 draws it enlarged (to measure it, never to ship)."""
    width, height = picture.surface_size()
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * scale, height * scale)
    draw_frame = registry.drawer(picture.family)
    for frame in range(picture.frames):
        ctx = cairo.Context(surface)
        ctx.scale(scale, scale)
        if picture.strip == "horizontal":
            ctx.translate(frame * picture.width, 0)
        else:
            ctx.translate(0, frame * picture.height)
        ctx.rectangle(0, 0, picture.width, picture.height)
        ctx.clip()
        picture.frame = frame
        draw_frame(ctx, picture)
    surface.flush()
    return surface


def same_pixels(surface, path):
    if not os.path.exists(path):
        return False
    committed = cairo.ImageSurface.create_from_png(path)
    if (committed.get_width(), committed.get_height()) != (surface.get_width(), surface.get_height()):
        return False
    return bytes(committed.get_data()) == bytes(surface.get_data())


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="draw only these pictures")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    pictures, problems = load_list()
    unknown = set(args.names) - {p.name for p in pictures}
    problems += [f"{name}: not in the list" for name in sorted(unknown)]
    if problems:
        print("\n".join(problems), file=sys.stderr)
        return 1

    os.makedirs(OUTPUT_DIR, exist_ok=True)
    chosen = [p for p in pictures if not args.names or p.name in args.names]
    differing = []
    for picture in chosen:
        surface = draw(picture)
        path = os.path.join(OUTPUT_DIR, picture.name + ".png")
        if args.check:
            if not same_pixels(surface, path):
                differing.append(picture.name)
        else:
            surface.write_to_png(path)

    listed = {p.name + ".png" for p in pictures}
    strays = sorted(f for f in os.listdir(OUTPUT_DIR) if f.endswith(".png") and f not in listed)
    for stray in strays:
        print(f"not listed: pictures/{stray}", file=sys.stderr)
    for name in differing:
        print(f"differs from its drawing: pictures/{name}.png", file=sys.stderr)
    if not args.check:
        print(f"drew {len(chosen)} pictures into {os.path.relpath(OUTPUT_DIR, ROOT)}")
    return 1 if differing or (args.check and strays) else 0


if __name__ == "__main__":
    sys.exit(main())
