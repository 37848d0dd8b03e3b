"""The property types: each one's id in the file, and how a source's value becomes a `Value` message."""

import re
from typing import Callable, NamedTuple

from ... import literals
from ...documents import Map, as_map
from ...errors import look_up

DOCUMENT_ROOT = 1
POINTS, PERCENT, INSET = 0, 2, 3

_CORNERS = {"bottomLeft": 0, "topLeft": 1, "topRight": 2, "bottomRight": 3}
# Textures are premultiplied when they are loaded.
_BLENDS = {"normal": (1, 0x303), "add": (1, 1), "multiply": (0x306, 0x303), "screen": (1, 0x301)}
_CONTROL_EVENTS = {"down": 1, "dragInside": 2, "dragOutside": 4, "dragEnter": 8, "dragExit": 16, "upInside": 32,
                   "upOutside": 64, "cancel": 128}


class Type(NamedTuple):
    """`encode(value, where, scene)` returns the fields of the message."""

    id: int
    encode: Callable


def plain(id, member, read):
    """A type whose `read(value, where)` needs nothing of the scene."""
    return Type(id, lambda value, where, scene: {member: read(value, where)})


def linked(id, member, read):
    """A type whose `read(value, where, scene)` uses the scene's string table or other content."""
    return Type(id, lambda value, where, scene: {member: read(value, where, scene)})


def choice(*names):
    """One of the names, stored as its place among them, or that number itself."""
    table = {name: index for index, name in enumerate(names)}

    def read(value, where):
        return literals.integer(value, where) if literals.is_number(value) else look_up(table, value, where, "choice")

    return plain(20, "intValue", read)


def record(value, where, main, **readers):
    """The entries of a map, each through its reader. A value that is no map stands for the entry `main`."""
    if not isinstance(value, Map):
        return {main: readers[main](value, where)}
    value.allow(readers)
    value.need(main)
    return {key: readers[key](entry, value.at(key)) for key, entry in value.items()}


def length(value, where):
    """The amount and unit of 12, "50%" or "100%-40"."""
    if literals.is_number(value):
        return value, POINTS
    if match := re.fullmatch(r"(-?\d*\.?\d+)%", str(value)):
        return float(match[1]), PERCENT
    if match := re.fullmatch(r"100% ?- ?(\d*\.?\d+)", str(value)):
        return float(match[1]), INSET
    raise literals.expected("a length such as 12, 50% or 100%-40", value, where)


def position(value, where):
    value = ["50%", "50%"] if value == "center" else literals.items(value, where)
    corner = look_up(_CORNERS, value[2], where, "corner") if len(value) == 3 else 0
    (x, x_unit), (y, y_unit) = (length(part, where) for part in literals.items(value[:2], where, 2))
    if len(value) > 3 or (len(value) == 3 and INSET in (x_unit, y_unit)):
        raise literals.expected("[x, y] or [x, y, corner]", value, where)
    # The file has no inset unit for positions; it measures from the far side instead.
    if INSET in (x_unit, y_unit):
        corner = {(False, True): 1, (True, True): 2, (True, False): 3}[x_unit == INSET, y_unit == INSET]
    units = {"xUnit": PERCENT if x_unit == PERCENT else POINTS, "yUnit": PERCENT if y_unit == PERCENT else POINTS}
    return {"x": x, "y": y, "referenceCorner": corner, **units}


def size(value, where):
    value = ["100%", "100%"] if value == "full" else literals.items(value, where, 2)
    (width, width_unit), (height, height_unit) = (length(part, where) for part in value)
    return {"width": width, "height": height, "widthUnit": width_unit, "heightUnit": height_unit}


def pair(value, where):
    return dict(zip("xy", literals.numbers(value, where, 2)))


def rgb(value, where):
    return dict(zip("rgb", literals.colour(value, where)))


def rgba(value, where):
    return dict(zip("rgba", literals.colour(value, where)))


def _scale(value, where):
    return pair([value, value] if literals.is_number(value) else value, where)


def _varied(value, where):
    return pair([value, 0] if literals.is_number(value) else value, where)


def _varied_colour(value, where):
    given = record(value, where, "color", color=literals.colour, variance=literals.colour)
    channels = (*given["color"], *given.get("variance", (0, 0, 0, 0)))
    return {key: channel / 255 for key, channel in zip(("r", "g", "b", "a", "rVar", "gVar", "bVar", "aVar"), channels)}


def _flip(value, where):
    return dict(zip(("flipX", "flipY"), look_up({"x": (1, 0), "y": (0, 1), "xy": (1, 1)}, value, where, "flip")))


def _blend(value, where):
    if isinstance(value, list):
        return dict(zip(("src", "dst"), (literals.integer(item, where) for item in literals.items(value, where, 2))))
    return dict(zip(("src", "dst"), look_up(_BLENDS, value, where, "blend")))


def _name(value, where, scene):
    return scene.intern(literals.text(value, where))


def _shown_text(value, where, scene):
    scene.library.characters.update(literals.text(value, where))
    return _name(value, where, scene)


def _frame(value, where, scene):
    picture = scene.picture(value, where)
    return {"sheetName": scene.intern(picture.sheet), "frameName": scene.intern(picture.frame)}


def _font(value, where, scene):
    name, points = literals.items(value, where, 2) if isinstance(value, list) else (value, None)
    return scene.intern(scene.library.font_file(literals.text(name, where), points, where))


def _selector(value, where, scene):
    return {"selectorName": _name(value, where, scene), "targetType": DOCUMENT_ROOT}


def _control_selector(value, where, scene):
    def mask(names, where):
        return sum({look_up(_CONTROL_EVENTS, name, where, "control event") for name in literals.items(names, where)})

    given = record(value, where, "call", call=literals.text, on=mask)
    return {**_selector(given["call"], where, scene), "controlEvents": given.get("on", _CONTROL_EVENTS["upInside"])}


def _skeleton_frame(value, where, scene):
    given = record(value, where, "name", name=literals.text, loop=literals.flag)
    return {"animation": scene.intern(given["name"]), "loop": given.get("loop", False)}


def _baked_frame(value, where):
    given = record(value, where, "name", name=literals.text, time=literals.number, loop=literals.flag)
    return {"animationName": given.pop("name"), **given}


def _parameters(value, where):
    return {str(key): literals.number(entry, where) for key, entry in as_map(value, where).items()}


def _material(value, where):
    given = record(value, where, "file", file=literals.text, params=_parameters)
    return {"materialBallPath": given.pop("file"), **given}


def sound_event(value, where, scene, **more):
    """The event, bank, force and params of a sound, and the entries that `more` has readers for."""
    readers = {"event": literals.text, "bank": literals.text, "force": literals.flag, "params": _parameters, **more}
    given = {"force": True, "params": {}, **record(value, where, "event", **readers)}
    given["bank"] = given.get("bank") or scene.library.sound_bank(given["event"], where)
    given["params"] = [{"key": key, "value": amount} for key, amount in given["params"].items()]
    return given


def _sound(value, where, scene):
    given = sound_event(value, where, scene)
    return {"bnkFile": given.pop("bank"), "eventName": given.pop("event"), **given}


def _localization(value, where):
    given = record(value, where, "key", key=literals.text, file=literals.text)
    return {"enable": True, "key": given["key"], "useCustomFile": "file" in given, "customFilePath": given.get("file")}


def _module_localization(value, where):
    given = record(value, where, "key", key=literals.text, file=literals.text)
    return {"enable": True, "lanKey": given["key"], "lanFile": as_map(value, where).need("file")}


def _frames_by_language(value, where, scene):
    frame = scene.library.schema.SpriteFrame
    return {"value": {code: frame(**_frame(name, where, scene)) for code, name in as_map(value, where).items()}}


def _fonts_by_language(value, where, scene):
    return {"enable": True, "value": {code: _font(font, where, scene) for code, font in as_map(value, where).items()}}


def _font_options(value, where):
    readers = {"fontTTF": literals.text, "fontSize": literals.number, "outlineSize": literals.integer}
    return record(value, where, "fontTTF", fontcolor=rgba, outlinecolor=rgba, **readers)


def _sub_scene(value, where, scene):
    return scene.intern(scene.sub_scene(value, where).file)


def _frame_set(count):
    def read(value, where, scene):
        return {"frames": [_frame(name, where, scene) for name in literals.items(value, where, count)]}

    return linked(31, "frameset", read)


Position = plain(0, "position", position)
Size = plain(1, "size", size)
Point = plain(2, "vec2", pair)
ScaleLock = plain(4, "vec2", _scale)
Degrees = plain(5, "floatValue", literals.number)
Integer = plain(6, "intValue", literals.integer)
Float = plain(7, "floatValue", literals.number)
FloatVar = plain(8, "vec2", _varied)
Check = plain(9, "boolValue", literals.flag)
SpriteFrame = linked(10, "spriteframe", _frame)
Byte = plain(12, "intValue", literals.byte)
Color3 = plain(13, "color3", rgb)
Color4FVar = plain(14, "color4fvar", _varied_colour)
Flip = plain(15, "flip", _flip)
BlendFunc = plain(16, "mode", _blend)
FntFile = linked(17, "intValue", _font)
Text = linked(18, "intValue", _shown_text)
FontTTF = linked(19, "intValue", _name)
IntegerLabeled = choice()
Block = linked(21, "block", _selector)
AnimatedInteger = plain(22, "intValue", literals.integer)
VUZFile = linked(23, "intValue", _sub_scene)
String = linked(24, "intValue", _name)
BlockControl = linked(25, "block_control", _control_selector)
FloatScale = plain(26, "floatValue", literals.number)
FloatXY = plain(27, "vec2", pair)
SkelFrame = linked(28, "skelframe", _skeleton_frame)
SkeletonFile = linked(29, "intValue", _name)
AtlasFile = linked(30, "intValue", _name)
FrameSet = {count: _frame_set(count) for count in (1, 2, 3)}
Percent = plain(32, "percent", lambda value, where: {"percentValue": literals.integer(value, where, 0, 100)})
Color4 = plain(33, "color4", rgba)
Callbacks = linked(34, "callbacks", _selector)
Localization = plain(35, "localization", _localization)
TableviewVuzFile = linked(36, "intValue", _sub_scene)
PbVertsFile = linked(37, "intValue", _name)
FloatXYZ = plain(42, "vec3", lambda value, where: dict(zip("xyz", literals.numbers(value, where, 3))))
MaterialFile = linked(43, "intValue", _name)
MaterialBall = plain(44, "materialball", _material)
BakeDataFile = linked(45, "intValue", _name)
BakeAnimation = plain(46, "bakeanimation", _baked_frame)
PolygonFile = linked(47, "intValue", _name)
Sound = linked(48, "wise", _sound)
Skin = plain(50, "stringValue", literals.text)
PolygonVerts = plain(
    51, "polygonverts", lambda value, where: {"verts": [pair(point, where) for point in literals.items(value, where)]}
)
LocalizationV2 = plain(52, "localizationv2", _module_localization)
SpriteFrameI18n = linked(53, "spriteframei18n", _frames_by_language)
FontI18n = linked(54, "fonti18n", _fonts_by_language)
FontOptConfig = plain(57, "fontoptconfig", _font_options)
ToggleGroup = plain(58, "toggleGroupValue", literals.integer)
VideoFile = linked(59, "intValue", _name)
