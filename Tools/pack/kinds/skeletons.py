"""skeletons/*.yaml, each of which becomes a ".skel" skeleton, and skeletons/atlases.yaml, whose atlases list the
frames of sprite sheets as ".atlas" files.

A skeleton names bones (each after its parent), slots on bones, skins of region attachments (an attachment shows the
atlas region of its name, or of its `path`, at its region's size unless it gives one), events and animations. Keys are
`{TIME: VALUE}` maps; a time may be followed by "stepped". Rotations are degrees added to the setup pose, moves are
added to it, scales multiply it.
"""

import plistlib
import struct

from .. import documents, literals, templates
from ..errors import ContentError, claim, look_up

_VERSION = 1
_PROPERTIES = {"rotate": 0, "move": 1, "scale": 2}
_CURVES = {"linear": 0, "stepped": 1}


class _Writer:
    def __init__(self):
        self.parts = []

    def u8(self, value):
        self.parts.append(struct.pack("<B", value))

    def u32(self, value):
        self.parts.append(struct.pack("<I", value))

    def i32(self, value):
        self.parts.append(struct.pack("<i", value))

    def f32(self, *values):
        self.parts.append(struct.pack(f"<{len(values)}f", *values))

    def text(self, value, where):
        data = value.encode()
        if len(data) > 0xFFFF:
            raise ContentError(where, "expected a shorter text")
        self.parts.append(struct.pack("<H", len(data)) + data)

    def colour(self, channels):
        self.parts.append(bytes(channels))

    def bytes(self):
        return b"".join(self.parts)


def _atlas(pack, name, sheets, where):
    """Our atlas text: a "page" line per sheet texture, then a "region" line per frame, tab-separated."""
    lines = []
    regions = {}
    for sheet in literals.items(sheets, where):
        plist = plistlib.loads(pack.output(f"bin/{literals.text(sheet, where)}.plist", where))
        lines.append(f"page\t{plist['metadata']['textureFileName']}")
        for frame, entry in plist["frames"].items():
            x, y, w, h = (int(v) for v in entry["textureRect"].strip("{}").replace("{", "").replace("}", "").split(","))
            ox, oy = (float(v) for v in entry["spriteOffset"].strip("{}").split(","))
            sw, sh = (int(float(v)) for v in entry["spriteSourceSize"].strip("{}").split(","))
            region = frame.removesuffix(".png")
            ratio = float(entry.get("scaleRatio", 1)) or 1
            regions[region] = (sw / ratio, sh / ratio)  # Attachments are sized in points, textures in pixels.
            rotated = 1 if entry["textureRotated"] else 0
            lines.append(f"region\t{region}\t{x}\t{y}\t{w}\t{h}\t{rotated}\t{ox:g}\t{oy:g}\t{sw}\t{sh}")
    pack.write(f"bin/{name}.atlas", "\n".join(lines) + "\n", where)
    return regions


def _keys(value, where, read):
    """[(time, curve, value)] in time order, from a {TIME [curve]: VALUE} map."""
    keys = []
    for key, item in documents.as_map(value, where).items():
        words = str(key).split()
        try:
            time = float(words[0])
        except (ValueError, IndexError):
            raise literals.expected("a time in seconds", key, value.at(key)) from None
        curve = look_up(_CURVES, words[1], value.at(key), "curve") if len(words) > 1 else 0
        keys.append((time, curve, read(item, value.at(key))))
    keys.sort(key=lambda key: key[0])
    return keys


def _index(names, name, where, what):
    return look_up({n: i for i, n in enumerate(names)}, name, where, what)


def _skeleton(source, macros, atlases):
    given = documents.as_map(documents.load(templates.render(source, macros)), source.where)
    given.allow(("atlas", "bones", "slots", "skins", "events", "animations"))
    regions = look_up(atlases, given.need("atlas"), given.at("atlas"), "atlas")
    out = _Writer()
    out.parts.append(b"BSKL")
    out.u32(_VERSION)
    out.text(source.name.stem, source.where)

    bones, owners = [], {}
    bone_list = literals.items(given.need("bones"), given.at("bones"))
    out.u32(len(bone_list))
    for bone in bone_list:
        bone = documents.as_map(bone, given.at("bones"))
        bone.allow(("name", "parent", "at", "rotation", "scale", "length"))
        name = literals.text(bone.need("name"), bone.where)
        claim(owners, name, bone.where, "the bone")
        parent = -1 if not bones else _index(bones, bone.need("parent"), bone.at("parent"), "bone")
        x, y = literals.numbers(bone.get("at", [0, 0]), bone.at("at"), 2)
        scale = bone.get("scale", 1)
        sx, sy = (scale, scale) if literals.is_number(scale) else literals.numbers(scale, bone.at("scale"), 2)
        out.text(name, bone.where)
        out.i32(parent)
        out.f32(x, y, literals.number(bone.get("rotation", 0), bone.where), sx, sy, literals.number(bone.get("length", 0), bone.where))
        bones.append(name)

    slots, slot_list = [], literals.items(given.need("slots"), given.at("slots"))
    out.u32(len(slot_list))
    for slot in slot_list:
        slot = documents.as_map(slot, given.at("slots"))
        slot.allow(("name", "bone", "color", "attachment"))
        name = literals.text(slot.need("name"), slot.where)
        if name in slots:
            raise ContentError(slot.where, f"the slot '{name}' is already defined")
        out.text(name, slot.where)
        out.u32(_index(bones, slot.need("bone"), slot.at("bone"), "bone"))
        out.colour(literals.colour(slot.get("color", "#ffffffff"), slot.at("color")))
        out.text(literals.text(slot.get("attachment", ""), slot.where), slot.where)
        slots.append(name)

    skins = given.map("skins")
    if "default" not in skins:
        raise ContentError(skins.where, "expected a 'default' skin")
    out.u32(len(skins))
    shown = set()
    for skin_name in ["default", *[name for name in skins if name != "default"]]:
        skin = documents.as_map(skins[skin_name], skins.at(skin_name))
        entries = []
        for slot_name, attachments in skin.items():
            slot = _index(slots, slot_name, skin.at(slot_name), "slot")
            attachments = documents.as_map(attachments, skin.at(slot_name))
            for name, attachment in attachments.items():
                where = attachments.at(name)
                attachment = documents.as_map(attachment or None, where)
                attachment.allow(("path", "at", "rotation", "scale", "size", "color"))
                path = literals.text(attachment.get("path", name), where)
                region_size = look_up(regions, path, where, "region")
                size = region_size if "size" not in attachment else None
                entries.append((slot, str(name), path, attachment, size, where))
                if skin_name == "default":
                    shown.add((slot, str(name)))
        out.text(str(skin_name), skin.where)
        out.u32(len(entries))
        for slot, name, path, attachment, size, where in entries:
            out.u32(slot)
            out.text(name, where)
            out.text("" if path == name else path, where)
            x, y = literals.numbers(attachment.get("at", [0, 0]), where, 2)
            scale = attachment.get("scale", 1)
            sx, sy = (scale, scale) if literals.is_number(scale) else literals.numbers(scale, where, 2)
            w, h = size if size else literals.numbers(attachment["size"], where, 2)
            out.f32(x, y, literals.number(attachment.get("rotation", 0), where), sx, sy, w, h)
            out.colour(literals.colour(attachment.get("color", "#ffffffff"), where))
    for slot, slot_given in zip(range(len(slots)), slot_list):
        attachment = slot_given.get("attachment")
        if attachment and (slot, str(attachment)) not in shown:
            raise ContentError(slot_given.where, f"expected the default skin to hold '{attachment}'")

    events_given = given.map("events")
    events = list(events_given)
    out.u32(len(events))
    for name in events:
        event = documents.as_map(events_given[name], events_given.at(name))
        event.allow(("int", "float", "string", "audio"))
        out.text(str(name), event.where)
        out.i32(literals.integer(event.get("int", 0), event.where))
        out.f32(literals.number(event.get("float", 0), event.where))
        out.text(literals.text(event.get("string", ""), event.where), event.where)
        out.text(literals.text(event.get("audio", ""), event.where), event.where)

    animations = given.map("animations")
    out.u32(len(animations))
    for name, animation in animations.items():
        animation = documents.as_map(animation, animations.at(name))
        animation.allow(("duration", "bones", "slots", "drawOrder", "events"))
        _animation(out, str(name), animation, bones, slots, events)
    return out.bytes()


def _animation(out, name, animation, bones, slots, events):
    timelines, last = [], 0.0
    for bone_name, properties in animation.map("bones").items():
        bone = _index(bones, bone_name, animation.map("bones").at(bone_name), "bone")
        properties = documents.as_map(properties, animation.map("bones").at(bone_name))
        properties.allow(_PROPERTIES)
        for prop, keys in properties.items():
            where = properties.at(prop)

            def read(value, at, prop=prop):
                if prop == "rotate":
                    return (literals.number(value, at), 0)
                if prop == "scale" and literals.is_number(value):
                    return (value, value)
                return tuple(literals.numbers(value, at, 2))

            timelines.append((bone, _PROPERTIES[prop], _keys(keys, where, read)))
    slot_timelines = []
    for slot_name, channels in animation.map("slots").items():
        slot = _index(slots, slot_name, animation.map("slots").at(slot_name), "slot")
        channels = documents.as_map(channels, animation.map("slots").at(slot_name))
        channels.allow(("attachment", "color"))
        slot_timelines.append((slot, channels))
    order_keys = _keys(animation.get("drawOrder"), animation.at("drawOrder"),
                       lambda value, at: [_index(slots, s, at, "slot") for s in literals.items(value, at)])
    event_keys = _keys(animation.get("events"), animation.at("events"),
                       lambda value, at: _index(events, value, at, "event"))
    times = [k[0] for _, _, keys in timelines for k in keys] + [k[0] for k in order_keys + event_keys]
    for _, channels in slot_timelines:
        for channel in channels.values():
            times += [float(str(key).split()[0]) for key in channel]
    duration = literals.number(animation.get("duration", max(times, default=0)), animation.where)
    if any(time < 0 or time > duration for time in times):
        raise ContentError(animation.where, f"expected every key of '{name}' within its {duration} s")

    out.text(name, animation.where)
    out.f32(duration)
    out.u32(len(timelines))
    for bone, prop, keys in timelines:
        out.u32(bone)
        out.u8(prop)
        out.u32(len(keys))
        for time, curve, (a, b) in keys:
            out.f32(time, a, b)
            out.u8(curve)
    attachment_timelines = [(s, c["attachment"], c.at("attachment")) for s, c in slot_timelines if "attachment" in c]
    out.u32(len(attachment_timelines))
    for slot, keys, where in attachment_timelines:
        keys = _keys(keys, where, lambda value, at: "" if value is None else literals.text(value, at))
        out.u32(slot)
        out.u32(len(keys))
        for time, _, attachment in keys:
            out.f32(time)
            out.text(attachment, where)
    colour_timelines = [(s, c["color"], c.at("color")) for s, c in slot_timelines if "color" in c]
    out.u32(len(colour_timelines))
    for slot, keys, where in colour_timelines:
        keys = _keys(keys, where, literals.colour)
        out.u32(slot)
        out.u32(len(keys))
        for time, curve, colour in keys:
            out.f32(time)
            out.colour(colour)
            out.u8(curve)
    out.u32(len(order_keys))
    for time, _, order in order_keys:
        if order and sorted(order) != list(range(len(slots))):
            raise ContentError(animation.at("drawOrder"), "expected a draw order to list every slot once")
        out.f32(time)
        out.u32(len(order))
        for slot in order:
            out.u32(slot)
    out.u32(len(event_keys))
    for time, _, event in event_keys:
        out.f32(time)
        out.u32(event)
        out.i32(0)
        out.f32(0)
        out.text("", animation.where)


def build(pack):
    """Returns the skeleton names."""
    atlas_sources = pack.sources("skeletons", "atlases.yaml")
    sources = [source for source in pack.sources("skeletons", "*.yaml") if source.name.name != "atlases.yaml"]
    if not sources and not atlas_sources:
        return []
    pack.result("pictures")
    atlases = {}
    for source in atlas_sources:
        given = documents.load(templates.verbatim(source))
        for name, sheets in given.items():
            atlases[name] = _atlas(pack, name, sheets, given.at(name))
    for source in sources:
        pack.write(f"bin/{source.name.stem}.skel", _skeleton(source, pack.macros, atlases), source.where)
    return [source.name.stem for source in sources]
