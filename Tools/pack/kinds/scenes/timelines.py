"""Tracks and channels: keys such as `0.3 backOut: 1`, which say when a value is reached and how it gets there."""

import numpy

from ... import literals
from ...documents import Map, as_map
from ...errors import ContentError, look_up
from . import values as v

_FAMILIES = "ease elastic bounce back sine expo circ quad cubic quart quint".split()
_EASING_NAMES = ["instant", "linear", *(name + way for name in _FAMILIES for way in ("In", "Out", "InOut")), "bezier"]
_EASINGS = {name: id for id, name in enumerate(_EASING_NAMES)}
_DEFAULT_PARAMETERS = {"ease": 2, "elastic": 0.3}
_PATH_POINTS = 25
_CUSTOM_EVENT = 3


def _floats(words, where):
    try:
        return [float(word) for word in words]
    except ValueError:
        raise literals.expected("numbers", " ".join(words), where) from None


def _easing(words, where):
    name, parameters = (words[0], _floats(words[1:], where)) if words else ("linear", [])
    easing = {"type": look_up(_EASINGS, name, where, "easing")}
    default = _DEFAULT_PARAMETERS.get(name.removesuffix("Out").removesuffix("In"))
    if name == "bezier":
        easing["opt"] = {"easing4fopt": dict(zip(("x1", "y1", "x2", "y2"), literals.items(parameters, where, 4)))}
    elif len(parameters) > (1 if default else 0):
        raise ContentError(where, f"too many numbers after '{name}'")
    elif default:
        easing["opt"] = {"easing1fopt": {"param": parameters[0] if parameters else default}}
    return easing


def _time(word, where):
    (time,) = _floats([str(word)], where)
    if not 0 <= time < float("inf"):
        raise literals.expected("a time in seconds", word, where)
    return time


def _path(start, controls, end, where):
    """Evenly spaced points of the Bezier curve with one or two control points."""
    if len(controls) not in (2, 4):
        raise ContentError(where, "expected one or two control points after 'via'")
    points = numpy.array([start["x"], start["y"], *controls, end["x"], end["y"]], float).reshape(-1, 1, 2)
    t = numpy.linspace(0, 1, 200)[:, None]
    while len(points) > 1:
        points = points[:-1] * (1 - t) + points[1:] * t
    curve = points[0]
    travelled = numpy.concatenate([[0], numpy.linalg.norm(numpy.diff(curve, axis=0), axis=1).cumsum()])
    stops = numpy.linspace(0, travelled[-1], _PATH_POINTS)
    return [{"x": x, "y": y} for x, y in zip(*(numpy.interp(stops, travelled, curve[:, axis]) for axis in (0, 1)))]


def _value(node, name, value, where):
    if name == "position":
        # Keys hold two bare numbers, which the player reads in the units of the node's own position.
        key, base = v.position(value, where), v.position(*node.values["position"])
        point = {axis: key.pop(axis) for axis in "xy"}
        if not key.items() <= base.items():
            raise ContentError(where, f"expected the units and corner of the node's position, {node.values[name][0]}")
        return {"vec2": point}
    if name == "animation":
        value = node.scene.sub_scene(node.source.need("scene"), where).timeline_id(value, where)
    if name == "frameIndex":
        node.check_frame_index(value, where)
    return node.node_class.tracks[name].encode(value, where, node.scene)


def track(node, name, keys, where):
    """The fields of a SequenceProperty. `keys` is a map by time, or one value that holds throughout."""
    if not isinstance(keys, Map) or "name" in keys:
        entries = [("0", keys, where)]
    else:
        entries = [(str(key), value, keys.at(key)) for key, value in keys.items()]
    if not entries:
        raise ContentError(where, "expected at least one key")

    frames = []
    for key, value, where in entries:
        timing, via, controls = key.partition(" via ")
        word, *easing = timing.split() or [""]
        frame = {"time": _time(word, where), "value": _value(node, name, value, where), "easing": _easing([], where)}
        if not frames and (easing or via):
            raise ContentError(where, "nothing leads to the first key, so it takes no easing")
        if frames and frame["time"] < frames[-1]["time"]:
            raise ContentError(where, "expected the keys in the order of their times")
        if easing == ["step"]:
            frames.append({**frame, "value": frames[-1]["value"], "easing": _easing(["instant"], where)})
        elif frames:
            # The file keeps the way to a key with the key before it.
            frames[-1]["easing"] = _easing(easing, where)
        if via:
            if name != "position":
                raise ContentError(where, "only a position can follow a path")
            ends = frames[-1]["value"]["vec2"], frame["value"]["vec2"]
            frames[-1]["equalPoints"] = _path(ends[0], _floats(controls.split(), where), ends[1], where)
        frames.append(frame)
    return {"type": node.node_class.tracks[name].id, "name": node.scene.intern(name), "keyframes": frames}


def _call(target):
    return lambda value, where, scene: {"selectorName": scene.intern(literals.text(value, where)), "targetType": target}


def _sound(value, where, scene):
    name = literals.text(value, where)
    if not scene.file.endswith(".scene"):  # Those play plain files.
        scene.library.sound_bank(name, where)
    return {"soundFile": scene.intern(str(value)), "pitch": 1, "gain": 1}


def _bank_sound(value, where, scene):
    given = v.sound_event(value, where, scene, volume=literals.integer)
    names = {"bnk_file_name": given.pop("bank"), "event_name": given.pop("event")}
    return {**names, "volume_offset": given.pop("volume", 100) - 100, **given}


def _vibration(value, where, scene):
    given = v.record(value, where, "duration", duration=literals.integer, strength=literals.integer)
    return {"vibrateParam1": given["duration"], "vibrateParam2": given.get("strength", 0)}


def _vibration_pattern(value, where, scene):
    return {"vibrationSequence": scene.intern(literals.text(value, where))}


# The key in a source, the list of the Sequences message that it adds to, and the reader of one entry.
CHANNELS = {
    "calls": ("callbackKeyframes", _call(v.DOCUMENT_ROOT)),
    "events": ("callbackKeyframes", _call(_CUSTOM_EVENT)),
    "sounds": ("soundKeyframes", _sound),
    "bankSounds": ("wiseKeyframes", _bank_sound),
    "vibrations": ("shakeKeyframes", _vibration),
    "vibrationPatterns": ("shake2Keyframes", _vibration_pattern),
}


def channels(source, scene, timeline_id):
    """The keyframe lists of a Sequences message. A list under one time gives several keys."""
    lists = {}
    for key in filter(CHANNELS.__contains__, source):
        field, read = CHANNELS[key]
        entries = as_map(source[key], source.at(key))
        for word, value in entries.items():
            where = entries.at(word)
            time = _time(word, where)
            scene.note_key_time(timeline_id, time, where)
            for entry in value if isinstance(value, list) else [value]:
                lists.setdefault(field, []).append({"time": time, **read(entry, where, scene)})
    return {field: sorted(frames, key=lambda frame: frame["time"]) for field, frames in lists.items()}
