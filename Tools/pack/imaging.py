"""What sheets and fonts share: the pixel density, packing onto a page, and encoding."""

import io

from PIL import Image

from .errors import ContentError

PIXELS_PER_POINT = 2
MAX_PAGE = 4096


def _shelves(sizes, width):
    """Places the tallest first, each on the first shelf that has room. Returns the corners and the height used."""
    corners, shelves, height = {}, [], 0
    for key, (w, h) in sorted(sizes.items(), key=lambda item: (-item[1][1], -item[1][0], item[0])):
        shelf = next((shelf for shelf in shelves if shelf[0] + w <= width), None)
        if shelf is None:
            shelves.append(shelf := [0, height])
            height += h
        corners[key] = tuple(shelf)
        shelf[0] += w
    return corners, height


def compose(images, where):
    """One page that holds all the images, and each one's top left corner on it.

    Every image is ringed by a copy of its own edge, so that filtering never reaches a neighbour.
    """
    sizes = {key: (image.width + 2, image.height + 2) for key, image in images.items()}
    widest = max(width for width, _ in sizes.values())
    widths = [1 << power for power in range(5, MAX_PAGE.bit_length()) if 1 << power >= widest]
    layouts = [(width, *_shelves(sizes, width)) for width in widths]
    layouts = [layout for layout in layouts if layout[2] <= MAX_PAGE]
    if not layouts:
        raise ContentError(where, f"this needs more than one page of {MAX_PAGE} x {MAX_PAGE} pixels; split it")
    width, corners, height = min(layouts, key=lambda layout: layout[0] + layout[2])

    page = Image.new("RGBA", (width, height))
    for key, (x, y) in corners.items():
        for dx, dy in ((0, 0), (2, 0), (0, 2), (2, 2), (1, 0), (1, 2), (0, 1), (2, 1), (1, 1)):
            page.paste(images[key], (x + dx, y + dy))
    return page, {key: (x + 1, y + 1) for key, (x, y) in corners.items()}


def encode(image, extension):
    """The bytes of a lossless "png" or "webp" file, or of a "jpg"."""
    file = io.BytesIO()
    if extension == "webp":
        image.save(file, "WEBP", lossless=True, method=0, quality=0)
    elif extension == "jpg":
        image.convert("RGB").save(file, "JPEG", quality=92)
    else:
        image.save(file, "PNG", compress_level=3)
    return file.getvalue()


def decode(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")
