"""Sound banks: the events of sounds/*.yaml, with their clips synthesised and encoded as Opus."""

import json
import subprocess
import zlib
from typing import NamedTuple

import numpy

from .. import documents, literals, templates
from ..errors import ContentError, claim, look_up

_RATE = 48000
_BANK = "Main"
_SIGNATURE = b"bubble sound bank 1\n"
_MIDDLE_C = 261.63
# A loop is encoded with this much of itself on either side, so that the codec's edges are never heard.
_LOOP_MARGIN = _RATE // 4
# Keys that only say how to make the clips, or what the text file lists.
_RECIPE_ONLY = ("layers", "variants", "level", "parameters", "cases")


class Instrument(NamedTuple):
    """Partials are (frequency ratio, level); higher ones die sooner. `glide` is the octaves that a note slides."""

    partials: tuple = ()
    attack: float = 0.003
    glide: float = 0
    noise: float = 0


_INSTRUMENTS = {
    "pop": Instrument(((1, 1), (2, 0.12)), glide=0.9),
    "drop": Instrument(((1, 1), (2, 0.2)), glide=-1.2),
    "wood": Instrument(((1, 1), (2.76, 0.45), (5.4, 0.2)), attack=0.001, noise=0.12),
    "bell": Instrument(((1, 1), (2, 0.35), (3.01, 0.18), (4.2, 0.08))),
    "pluck": Instrument(((1, 1), (2, 0.45), (3, 0.25), (4, 0.12), (5, 0.05)), attack=0.006),
    "pad": Instrument(((1, 1), (2, 0.25), (3, 0.08)), attack=0.35),
    "air": Instrument(attack=0.08, noise=1),
    "blast": Instrument(((0.25, 1),), glide=-1, noise=0.8),
}


class Layer(NamedTuple):
    """Notes are semitones above middle C, None for a rest. They start `step` seconds apart and ring for `ring`."""

    instrument: Instrument
    notes: tuple = (0,)
    step: float = 0.08
    ring: float = 0.25
    at: float = 0
    gain: float = 1


def _note(instrument, semitones, ring, random):
    time = numpy.arange(round(ring * _RATE)) / _RATE
    pitch = _MIDDLE_C * 2 ** (semitones / 12)
    phase = 2 * numpy.pi * numpy.cumsum(pitch * 2 ** (instrument.glide * time / ring)) / _RATE
    wave = numpy.zeros_like(time)
    for ratio, level in instrument.partials:
        wave += level * numpy.sin(ratio * phase) * numpy.exp(-ratio * time / ring)
    if instrument.noise:
        frequencies = numpy.fft.rfftfreq(len(time), 1 / _RATE)
        band = frequencies / pitch / (1 + (frequencies / pitch) ** 3)
        noise = numpy.fft.irfft(numpy.fft.rfft(random.standard_normal(len(time))) * band, len(time))
        wave += instrument.noise * 0.5 * noise / noise.std()
    return wave * numpy.minimum(time / instrument.attack, 1) * numpy.exp(-3 * time / ring) * (1 - time / ring)


def synthesise(layers, transpose, level, loop):
    """Mono samples whose peak is `level`. In a loop of `loop` seconds, what rings past the end sounds at the start."""
    random = numpy.random.default_rng(zlib.crc32(repr((layers, transpose)).encode()))
    notes = [
        (round((layer.at + index * layer.step) * _RATE), layer.gain * wave)
        for layer in layers
        for index, note in enumerate(layer.notes)
        if note is not None
        for wave in [_note(layer.instrument, note + transpose, layer.ring, random)]
    ]
    samples = numpy.zeros(round(loop * _RATE) or max(start + len(wave) for start, wave in notes))
    for start, wave in notes:
        numpy.add.at(samples, (start + numpy.arange(len(wave))) % len(samples), wave)
    return samples * level / numpy.abs(samples).max()


def make_clip(layers, transpose, level, loop):
    """The Ogg Opus stream, and the first frame and the length of the stretch to play."""
    samples = synthesise(layers, transpose, level, loop)
    margin = _LOOP_MARGIN if loop else 0
    pcm = (numpy.pad(samples, margin, "wrap") * 32767).astype("<i2").tobytes()
    command = f"opusenc --quiet --raw --raw-rate {_RATE} --raw-chan 1 --bitrate 56 --comp 3 --serial 1 --padding 0 - -"
    return subprocess.run(command.split(), input=pcm, capture_output=True, check=True).stdout, margin, len(samples)


def _positive(value, where):
    if literals.number(value, where) <= 0:
        raise ContentError(where, "expected a number above 0")
    return value


def _list_of(reader):
    return lambda value, where: tuple(reader(item, where) for item in literals.items(value, where))


def _one_of(what, table):
    return lambda value, where: look_up(table, literals.text(value, where), where, what)


def _read(given, readers):
    given.allow(readers)
    return {key: readers[key](value, given.at(key)) for key, value in given.items()}


def _layer(value, where):
    given = documents.as_map(value, where)
    given.need("instrument")
    layer = Layer(**_read(given, _LAYER_READERS))
    if all(note is None for note in layer.notes):
        raise ContentError(where, "a layer needs a note")
    return layer


_LAYER_READERS = {
    "instrument": _one_of("instrument", _INSTRUMENTS),
    "notes": _list_of(lambda note, where: None if note == "_" else literals.number(note, where)),
    "at": literals.number,
    **dict.fromkeys(("step", "ring", "gain"), _positive),
}
_bus = _one_of("bus", {name: name for name in ("music", "effects")})


def _name(value, where):
    """Of an event, a group, a switch or a state: the bank's text file separates them by blanks."""
    name = literals.text(value, where)
    if not name or any(character.isspace() for character in name):
        raise ContentError(where, "expected a name without blanks")
    return name


_EVENT_READERS = {
    "layers": _list_of(_layer),
    "variants": _list_of(literals.number),
    **dict.fromkeys(("level", "loop"), _positive),
    **dict.fromkeys(("bus", "mute", "unmute"), _bus),
    **dict.fromkeys(("stop", "rewind", "parameters"), _list_of(literals.text)),
    **dict.fromkeys(("switch", "state"), _name),
    "cases": _list_of(_name),
    **dict.fromkeys(("limit", "fadeInMs", "fadeOutMs", "runGapMs"), literals.integer),
}


def _read_events(pack):
    """A key may name several events, with spaces between, that sound alike."""
    events, origins = {}, {}
    for source in pack.sources("sounds", "*.yaml"):
        document = documents.load(templates.render(source, pack.macros))
        for names in document:
            for name in names.split():
                claim(origins, name, document.at(names), "the sound")
                events[name] = _read(document.map(names), _EVENT_READERS)
                if events[name].get("level", 0) > 1:
                    raise ContentError(origins[name], "a level is at most 1")
                _check_choice(events[name], origins[name])
    for name, event in events.items():
        for other in (*event.get("stop", ()), *event.get("rewind", ())):
            look_up(events, other, origins[name], "sound")
    return events, origins


def _check_choice(event, where):
    """An event that a switch or a state chooses for names one case for each of its variants."""
    groups = [key for key in ("switch", "state") if key in event]
    if len(groups) > 1:
        raise ContentError(where, "expected a switch or a state, not both")
    if bool(groups) != ("cases" in event):
        raise ContentError(where, "a switch or a state goes with its cases")
    if groups and len(event["cases"]) != len(event.get("variants", (0,))):
        raise ContentError(where, "expected a case for each variant")


def _id(name):
    """As sound::idOf."""
    value = 2166136261
    for byte in name.encode():
        value = (value ^ byte) * 16777619 % 2**32
    return value


def _clip_jobs(event):
    if not event.get("layers"):
        return []
    return [(event["layers"], by, event.get("level", 0.3), event.get("loop", 0)) for by in event.get("variants", (0,))]


def _bank(pack, events):
    jobs = list(dict.fromkeys(job for event in events.values() for job in _clip_jobs(event)))
    data, clips = b"", {}
    for job, (stream, first, frames) in zip(jobs, pack.map(make_clip, jobs)):
        clips[job] = {"offset": len(data), "size": len(stream), "first": first, "frames": frames}
        data += stream
    def clips_of(event):
        chosen = [clips[job] for job in _clip_jobs(event)]
        return [{**clip, "case": case} for clip, case in zip(chosen, event["cases"])] if "cases" in event else chosen

    table = {
        name: {key: value for key, value in event.items() if key not in _RECIPE_ONLY}
        | {"loop": "loop" in event, "clips": clips_of(event)}
        for name, event in events.items()
    }
    return _SIGNATURE + json.dumps(table).encode() + b"\n" + data


def _listing(events):
    """The text file from which the audio service learns a bank's events, switches, states and parameters: a block
    of each, in that order. Groups and parameters list the events that use them, their owners."""

    def owned(key):
        owners = {}
        for name, event in events.items():
            groups = event.get(key, ())
            for group in [groups] if isinstance(groups, str) else groups:
                owners.setdefault(group, []).append(name)
        return [f"\t{_id(name)}\t{name}\t/{name}\t{','.join(names)}" for name, names in owners.items()]

    def members(key):
        cases = {(case, event[key]) for event in events.values() if key in event for case in event["cases"]}
        return [f"\t{_id(case)}\t{case}\t{group}" for case, group in sorted(cases)]

    blocks = [
        ("Event\tID\tName", [f"\t{_id(name)}\t{name}" for name in events]),
        ("Switch Group\tID\tName\tPath\tNotes", owned("switch")),
        ("Switch\tID\tName\tGroup", members("switch")),
        ("State Group\tID\tName\tPath\tNotes", owned("state")),
        ("State\tID\tName\tGroup", members("state")),
        ("Game Parameter\tID\tName\tPath\tNotes", owned("parameters")),
    ]
    return "\n\n".join("\n".join([header, *lines]) for header, lines in blocks) + "\n"


def build(pack):
    """Returns the bank file of each event."""
    events, origins = _read_events(pack)
    if events:
        where = next(iter(origins.values()))
        pack.write("bin/res_sound/Init.bnk", _bank(pack, {}), where)
        pack.write(f"bin/res_sound/{_BANK}.bnk", _bank(pack, events), where)
        pack.write(f"bin/res_sound/{_BANK}.txt", _listing(events), where)
    return dict.fromkeys(events, f"{_BANK}.bnk")
