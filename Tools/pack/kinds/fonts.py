"""Bitmap fonts: each style of fonts/*.yaml at its own size and those of scenes, cut to the characters in use.

A font holds what its own labels show in every language, and what code may put on them: the texts that the style
names under `texts` and its `characters`. Code builds numbers and signs, so printable ASCII is there too, unless the
style says `fromCode: false`. Code writes only on labels that it can find by name, or that it makes with the style's
own font, so a size that only nameless labels use holds just what they show. The names of one style at one size share
their pages. Chinese and Arabic glyphs lie on pages of their own, so that a game shown
in one language never decodes the glyphs of the others.
"""

import string
import subprocess
from functools import cache
from typing import NamedTuple

import numpy
from PIL import Image, ImageChops, ImageDraw, ImageFont

from .. import documents, imaging, literals, templates
from ..errors import ContentError, claim, look_up
from .texts import with_joined_forms

_ALWAYS = "".join(map(chr, range(32, 127))) + "×…’∞"
_FALLBACKS = ("WenQuanYi Micro Hei", "DejaVu Sans:bold")
# As parts of the font size. Capitals are 0.73 tall, so they stand in the middle of the line.
_LINE_HEIGHT, _BASELINE, _CAPITALS = 1.2, 0.96, 0.73
# Glyphs are drawn one over the other, so they move apart by this part of the outline, lest it cover a neighbour.
_TRACKING = 0.55
_UNASSIGNED = "\u0378"
ALL_TEXTS = ((0, float("inf")),)
# The pages after the first, by the blocks of their scripts; everything else lies on the first page.
_SCRIPT_PAGES = {
    "han": ((0x2E80, 0x9FFF), (0xF900, 0xFAFF), (0xFE30, 0xFE4F), (0xFF00, 0xFFEF)),
    "arabic": ((0x0600, 0x06FF), (0x0750, 0x077F), (0x08A0, 0x08FF), (0xFB50, 0xFDFF), (0xFE70, 0xFEFF)),
}


def _page_of(character):
    """The suffix of the page that holds the glyph: "" for the first."""
    code = ord(character)
    return next((script for script, blocks in _SCRIPT_PAGES.items() if any(a <= code <= b for a, b in blocks)), "")


def _text_ids(value, where):
    """`all`, or a list of ids and ranges such as `915001-915099`."""
    if value == "all":
        return ALL_TEXTS
    ranges = []
    for item in literals.items(value, where):
        low, dash, high = str(item).partition("-")
        if not (low.isdecimal() and (not dash or high.isdecimal())):
            raise ContentError(where, f"expected a text id or a range of them such as 100-120, not '{item}'")
        ranges.append((int(low), int(high if dash else low)))
    return tuple(ranges)


class Style(NamedTuple):
    """Lengths are parts of the font size, so that a style looks the same at every size."""

    face: str = "Dosis:style=ExtraBold"
    size: int = 32
    color: tuple = (255, 255, 255, 255)
    bottomColor: tuple = None
    outline: float = 0
    outlineColor: tuple = (0, 0, 0, 255)
    shadow: float = 0
    characters: str = ""  # What code builds on labels of this style beyond printable ASCII.
    texts: tuple = ()  # Ranges of text ids that code shows on labels of this style; ALL_TEXTS for any.
    fromCode: bool = True  # Whether code may write on labels of this style.


_READERS = {
    "face": literals.text,
    "size": lambda value, where: literals.integer(value, where, 4, 200),
    "color": literals.colour,
    "bottomColor": literals.colour,
    "outline": literals.number,
    "outlineColor": literals.colour,
    "shadow": literals.number,
    "characters": literals.text,
    "texts": _text_ids,
    "fromCode": literals.flag,
}


@cache
def _face_file(pattern, where):
    found = subprocess.run(["fc-match", "--format=%{family}\n%{file}", pattern], capture_output=True, text=True)
    families, _, file = found.stdout.partition("\n")
    if pattern.partition(":")[0] not in families.split(","):
        raise ContentError(where, f"the font '{pattern}' is not installed")
    return file


def _has(face, character):
    return character == " " or bytes(face.getmask(character)) != bytes(face.getmask(_UNASSIGNED))


def _fill(style, size, baseline, pixels):
    """The colour of a glyph's body, which changes from the top of the capitals to the baseline."""
    depth = numpy.clip(1 + (numpy.arange(size[1]) - baseline) / (_CAPITALS * pixels), 0, 1)[:, None, None]
    column = numpy.array(style.color) * (1 - depth) + numpy.array(style.bottomColor or style.color) * depth
    return Image.fromarray(column.round().astype(numpy.uint8).repeat(size[0], axis=1), "RGBA")


def _glyph(character, face, style, weight):
    """The picture, and the offset of its top left corner from the pen. `weight` thickens a thin face."""
    outline, shadow = round(style.outline * face.size), round(style.shadow * face.size)
    left, top, right, bottom = face.getbbox(character, anchor="ls", stroke_width=outline + weight + 1)
    size = (max(right - left, 1), max(bottom - top, 1) + shadow)

    def mask(stroke, drop=0):
        image = Image.new("L", size)
        ImageDraw.Draw(image).text((-left, drop - top), character, 255, face, anchor="ls", stroke_width=stroke)
        return image

    glyph = _fill(style, size, -top, face.size)
    glyph.putalpha(mask(weight))
    if outline or shadow:
        ground = Image.new("RGBA", size, style.outlineColor)
        shape = ImageChops.lighter(mask(outline + weight), mask(outline + weight, shadow))
        ground.putalpha(ImageChops.multiply(shape, ground.getchannel("A")))
        glyph = Image.alpha_composite(ground, glyph)
    return glyph, left, top


def _kernings(face):
    widths = {letter: face.getlength(letter) for letter in string.ascii_letters}
    pairs = ((first, second) for first in string.ascii_uppercase for second in string.ascii_letters)
    amounts = {(a, b): round(face.getlength(a + b) - widths[a] - widths[b]) for a, b in pairs}
    return [f"kerning first={ord(a)} second={ord(b)} amount={amount}" for (a, b), amount in amounts.items() if amount]


def make_font(name, style, files, characters, where):
    """The description and the pages of one style at one size, as (file name, bytes), the first page first."""
    pixels = style.size * imaging.PIXELS_PER_POINT
    faces = [ImageFont.truetype(file, pixels) for file in files]
    baseline, tracking = round(_BASELINE * pixels), round(_TRACKING * style.outline * pixels)
    images, metrics = {}, {}
    for character in characters:
        # Labels draw a text that no face has, such as Arabic, with a system font.
        if face := next((face for face in faces if _has(face, character)), None):
            weight = round(pixels / 48) if face is faces[1] else 0
            images[character], left, top = _glyph(character, face, style, weight)
            advance = round(face.getlength(character)) + tracking + weight * 2
            metrics[character] = f"xoffset={left + weight + tracking // 2} yoffset={baseline + top} xadvance={advance}"
    scripts = {character: _page_of(character) for character in images}
    ordered = ["", *(script for script in _SCRIPT_PAGES if script in scripts.values())]
    composed = [imaging.compose({c: i for c, i in images.items() if scripts[c] == script}, where) for script in ordered]
    page_files = [f"{name}.{script}.page.png" if script else f"{name}.page.png" for script in ordered]
    page_of = {character: ordered.index(script) for character, script in scripts.items()}
    corners = {character: composed[page_of[character]][1][character] for character in images}

    kernings = [] if style.outline else _kernings(faces[0])
    first = composed[0][0]
    lines = [
        f'info face="{name}" size={pixels} bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1'
        f" padding=0,0,0,0 spacing=2,2 scaleRatio={imaging.PIXELS_PER_POINT}",
        f"common lineHeight={round(_LINE_HEIGHT * pixels)} base={baseline} scaleW={first.width} scaleH={first.height}"
        f" pages={len(page_files)} packed=0",
        *(f'page id={number} file="{file}"' for number, file in enumerate(page_files)),
        f"chars count={len(images)}",
        *(
            f"char id={ord(character)} x={corners[character][0]} y={corners[character][1]} width={image.width}"
            f" height={image.height} {metrics[character]} page={page_of[character]} chnl=15"
            for character, image in images.items()
        ),
        f"kernings count={len(kernings)}",
        *kernings,
    ]
    pages = [(file, imaging.encode(page, "png")) for file, (page, _) in zip(page_files, composed)]
    return "\n".join(lines) + "\n", pages


def _read_styles(pack):
    styles, owners = {}, {}
    for source in pack.sources("fonts", "*.yaml"):
        document = documents.load(templates.render(source, pack.macros))
        for name in document:
            given = document.map(name)
            given.allow(_READERS)
            claim(owners, name, document.at(name), "the font")
            styles[name] = Style(**{key: _READERS[key](value, given.at(key)) for key, value in given.items()})
    return styles, owners


def _code_characters(style, texts, where):
    """What code may put on labels of the style."""
    shown = set(style.characters) | set(_ALWAYS if style.fromCode else "")
    for low, high in style.texts:
        rows = [row for id, row in texts.by_id.items() if low <= id <= high]
        if not rows:
            raise ContentError(where, f"no text has an id from {low} to {high}")
        shown.update(character for row in rows for text in row.values() for character in text)
    return shown


def build(pack):
    styles, origins = _read_styles(pack)
    scenes, texts = pack.result("scenes"), pack.result("texts")

    fonts = {name: (name, style.size) for name, style in styles.items()}
    for file, (name, size, where) in scenes.fonts.items():
        style = look_up(styles, name, where, "font")
        fonts[file] = (name, size or style.size)

    # Code finds labels by name, and opens fonts only by the style's own name.
    code = {name: _code_characters(style, texts, origins[name]) for name, style in styles.items()}
    for name, style in styles.items():
        if not style.fromCode and (style.texts or style.characters):
            raise ContentError(origins[name], "a style whose `texts` or `characters` code writes needs fromCode")
    pages = {}  # (style, size) to the file stems that share the page, and the characters they hold.
    for stem, (name, size) in fonts.items():
        stems, characters = pages.setdefault((name, size), ([], {" "}))
        stems.append(stem)
        characters.update(scenes.shown.get(stem, ()))
        if stem == name or stem in scenes.reached:
            characters.update(code[name])

    jobs = []
    for (name, size), (stems, characters) in pages.items():
        style, where = styles[name]._replace(size=size), origins[name]
        files = [_face_file(face, where) for face in (style.face, *_FALLBACKS)]
        held = "".join(sorted(filter(str.isprintable, with_joined_forms(characters))))
        jobs.append((stems[0], style, files, held, where))
    for (*_, where), (description, page_files), (stems, _) in zip(jobs, pack.map(make_font, jobs), pages.values()):
        for file, page in page_files:
            pack.write(f"bin/{file}", page, where)
        for stem in stems:
            pack.write(f"bin/{stem}.fnt", description, where)
