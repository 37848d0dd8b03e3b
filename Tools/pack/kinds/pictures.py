"""SVG pictures. Each folder of sheets/ becomes one sprite sheet, and each picture of images/ a file of its own."""

import plistlib
import subprocess
from pathlib import PurePosixPath
from typing import NamedTuple
from xml.etree import ElementTree
from xml.parsers import expat

from .. import documents, imaging, literals, templates
from ..errors import ContentError, Where, claim, look_up

_NAMESPACES = {"xmlns": "http://www.w3.org/2000/svg", "xmlns:xlink": "http://www.w3.org/1999/xlink"}
_FORMATS = {name: name for name in ("png", "webp", "jpg")}


class Drawing(NamedTuple):
    name: str
    svg: str
    insets: tuple  # Left, top, right and bottom, in points; empty unless the picture is a nine-slice.
    where: Where


class Picture(NamedTuple):
    """How a scene refers to a picture. `sheet` is empty for a single image."""

    sheet: str
    frame: str
    insets: tuple


def _parse(text):
    """The top-level elements of a text, each with its origin."""
    parser, builder = expat.ParserCreate(), ElementTree.TreeBuilder()
    origins = {}

    def start(tag, attributes):
        origins[builder.start(tag, attributes)] = text.where(parser.CurrentLineNumber - 1)

    parser.StartElementHandler, parser.EndElementHandler = start, builder.end
    parser.CharacterDataHandler = builder.data
    body = text.text.partition("?>")[2] if text.text.startswith("<?xml") else text.text
    try:
        parser.Parse(f"<file>{body}</file>", True)
    except expat.ExpatError as error:
        raise ContentError(text.where(error.lineno - 1), expat.ErrorString(error.code)) from None
    return [(element, origins[element]) for element in builder.close()]


def _insets(value, where):
    try:
        insets = tuple(float(part) for part in value.split())
    except ValueError:
        insets = None
    if insets is None or len(insets) not in (0, 1, 2, 4):
        raise literals.expected("one, two or four insets", value, where)
    return (insets * 4)[:4]


def split(source, macros):
    """The drawings of a source: each top-level <svg>, with a copy of the top-level <defs>."""
    elements = _parse(templates.render(source, macros))
    shared = [element for element, _ in elements if element.tag == "defs"]
    drawings = []
    for element, where in elements:
        if element.tag == "defs":
            continue
        if element.tag != "svg" or not {"width", "height"} <= element.attrib.keys():
            raise ContentError(where, "expected <svg> with a width and a height, or <defs>")
        name = element.attrib.pop("id", source.name.stem)
        insets = _insets(element.attrib.pop("slice", ""), where)
        element.attrib.update(_NAMESPACES)
        element.extend(shared)
        element.tail = None
        drawings.append(Drawing(name, ElementTree.tostring(element, encoding="unicode"), insets, where))
    return drawings


def rasterise(svg, scale, file):
    """The bytes of a PNG."""
    result = subprocess.run(["rsvg-convert", f"--zoom={scale}"], input=svg.encode(), capture_output=True)
    if result.returncode:
        raise ContentError(Where(file), result.stderr.decode().strip())
    return result.stdout


def convert(png, extension):
    return imaging.encode(imaging.decode(png), extension)


def _trimmed_box(image):
    """What is drawn, plus a clear margin. It is cut on even pixels, which keeps the centre's offset whole."""
    left, top, right, bottom = image.getchannel("A").getbbox() or (0, 0, 1, 1)
    gaps = (left, top, image.width - right, image.height - bottom)
    left, top, right, bottom = (max(gap - 1, 0) // 2 * 2 for gap in gaps)
    return left, top, image.width - right, image.height - bottom


def make_sheet(name, frames, scale, extension, where):
    """The property list and the texture, from the (name, PNG, whether to trim) of each frame."""
    images, entries = {}, {}
    for frame, png, trim in frames:
        image = imaging.decode(png)
        left, top, right, bottom = box = _trimmed_box(image) if trim else (0, 0, *image.size)
        images[frame] = image.crop(box)
        entries[frame] = {
            "aliases": [],
            "spriteOffset": "{%d,%d}" % ((left + right - image.width) / 2, (image.height - top - bottom) / 2),
            "spriteSize": "{%d,%d}" % images[frame].size,
            "spriteSourceSize": "{%d,%d}" % image.size,
            "textureRotated": False,
            "scaleRatio": float(scale),
        }
    page, corners = imaging.compose(images, where)
    for frame, entry in entries.items():
        entry["textureRect"] = "{{%d,%d},{%d,%d}}" % (*corners[frame], *images[frame].size)
    metadata = {
        "format": 3,
        "pixelFormat": "RGBA8888",
        "premultiplyAlpha": False,
        "realTextureFileName": f"{name}.{extension}",
        "textureFileName": f"{name}.{extension}",
        "size": "{%d,%d}" % page.size,
    }
    return plistlib.dumps({"frames": entries, "metadata": metadata}), imaging.encode(page, extension)


def _draw(pack, sources, scale):
    """The drawings of the sources, each with its PNG. `scale(source)` gives the pixels per point."""
    files = pack.map(split, [(source, pack.macros) for source in sources])
    drawings = [(source, drawing) for source, file in zip(sources, files) for drawing in file]
    pngs = pack.map(rasterise, [(drawing.svg, scale(source), source.file) for source, drawing in drawings])
    return [(source, drawing, png) for (source, drawing), png in zip(drawings, pngs)]


class _Settings(NamedTuple):
    """What a sheet's optional sheet.yaml may say."""

    scale: float = imaging.PIXELS_PER_POINT
    format: str = "png"
    trim: bool = True
    preload: bool = True


def _read_settings(source):
    readers = {
        "scale": literals.number,
        "format": lambda value, where: look_up(_FORMATS, value, where, "format"),
        "trim": literals.flag,
        "preload": literals.flag,
    }
    given = documents.load(templates.verbatim(source))
    given.allow(readers)
    return _Settings(**{key: readers[key](value, given.at(key)) for key, value in given.items()})


def _build_sheets(pack):
    given = {source.name.parts[0]: _read_settings(source) for source in pack.sources("sheets", "sheet.yaml")}

    def settings(sheet):
        return given.get(sheet, _Settings())

    sheets, pictures = {}, []
    sources = pack.sources("sheets", "*.svg")
    for source, drawing, png in _draw(pack, sources, lambda source: settings(source.name.parts[0]).scale):
        sheet = source.name.parts[0]
        if len(source.name.parts) == 1:
            raise ContentError(source.where, "expected this file in a folder named after its sheet")
        frames, _ = sheets.setdefault(sheet, ([], source.where))
        frames.append((f"{drawing.name}.png", png, settings(sheet).trim and not drawing.insets))
        pictures.append((drawing.name, Picture(f"{sheet}.plist", f"{drawing.name}.png", drawing.insets), drawing.where))

    jobs = [(name, frames, settings(name).scale, settings(name).format, at) for name, (frames, at) in sheets.items()]
    for (name, _, _, extension, where), (plist, texture) in zip(jobs, pack.map(make_sheet, jobs)):
        pack.write(f"bin/{name}.plist", plist, where, preload=settings(name).preload)
        pack.write(f"bin/{name}.{extension}", texture, where)
    return pictures


def _build_images(pack):
    pictures, jobs = [], []
    for _, drawing, png in _draw(pack, pack.sources("images", "*.svg"), lambda source: 1):
        path = PurePosixPath(drawing.name)
        name, extension = (path.stem, path.suffix[1:]) if path.suffix[1:] in _FORMATS else (drawing.name, "png")
        pictures.append((name, Picture("", f"{name}.{extension}", drawing.insets), drawing.where))
        jobs.append((png, extension))
    for (_, picture, where), data in zip(pictures, pack.map(convert, jobs)):
        pack.write(f"bin/{picture.frame}", data, where)
    return pictures


def build(pack):
    """Returns every `Picture` by its bare name."""
    pictures, owners = {}, {}
    for name, picture, where in _build_sheets(pack) + _build_images(pack):
        claim(owners, name, where, "the picture")
        pictures[name] = picture
    return pictures
