"""Packed assets: a copy of a pack whose files are renamed and enciphered, with the index that BigFile reads."""

import hashlib
import json

import numpy

from .errors import ContentError, Where

INDEX = "bin/Data/mainData"


def key_stream(key, length):
    """RC4's key schedule, then a stream that starts at i = 0 and carries j over. It only obscures."""
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    stream = bytearray(length)
    for n in range(length):
        i = n % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        stream[n] = state[(state[i] + state[j]) % 256]
    return stream


def seal(source, output, key):
    """Writes the packed form of the compiled pack `source` into the new or empty folder `output`."""
    if not key:
        raise ContentError(Where(str(source)), "the key must not be empty")
    if not source.is_dir():
        raise ContentError(Where(str(source)), "no such folder")
    if output.exists() and any(output.iterdir()):
        raise ContentError(Where(str(output)), "expected an empty folder")

    files, index = {}, {"path": {}, "decode": {}}
    for path in sorted(path for path in source.rglob("*") if path.is_file()):
        name = path.relative_to(source).as_posix()
        # The extension stays, because readers choose a format by it.
        stored = f"bin/Data/{hashlib.md5(name.encode()).hexdigest()}{path.suffix}"
        files[stored] = path.read_bytes()
        index["path"][name] = {"fileName": stored}
        index["decode"][stored] = 1
    files[INDEX] = json.dumps(index, ensure_ascii=False).encode()

    # Every file starts from the same state, so one stream serves them all.
    stream = numpy.frombuffer(key_stream(key.encode(), max(map(len, files.values()))), numpy.uint8)
    (output / INDEX).parent.mkdir(parents=True)
    for name, data in files.items():
        (output / name).write_bytes((numpy.frombuffer(data, numpy.uint8) ^ stream[: len(data)]).tobytes())
