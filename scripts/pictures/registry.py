"""Maps the "family" of a listed picture to the function that draws it.

A drawing function takes (ctx, picture): ctx is a cairo context whose origin is the top left
corner of the frame being drawn, clipped to it; picture is a Picture (see generate.py) with
name, width, height, frame, frames and options.
"""

_families = {}


def family(name):
    """Decorator: registers the decorated function as the drawer of one picture family."""

    def register(draw):
        if name in _families:
            raise ValueError(f"picture family {name!r} is registered twice")
        _families[name] = draw
        return draw

    return register


def drawer(name):
    return _families.get(name)


def names():
    return sorted(_families)
