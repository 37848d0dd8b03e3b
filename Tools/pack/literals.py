"""Plain values as sources spell them. Each reader returns the value or raises an error at `where`."""

import re

from .errors import ContentError


def expected(what, value, where):
    return ContentError(where, f"expected {what}, not {value!r}")


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def number(value, where):
    if not is_number(value):
        raise expected("a number", value, where)
    return value


def integer(value, where, low=-(2**31), high=2**31 - 1):
    if not is_number(value) or not low <= value <= high or value != int(value):
        raise expected(f"a whole number from {low} to {high}", value, where)
    return int(value)


def byte(value, where):
    return integer(value, where, 0, 255)


def flag(value, where):
    if not isinstance(value, bool):
        raise expected("true or false", value, where)
    return value


def text(value, where):
    if not isinstance(value, str) and not is_number(value):
        raise expected("a text", value, where)
    return str(value)


def items(value, where, count=None):
    if not isinstance(value, list) or count not in (None, len(value)):
        raise expected(f"a list of {count}" if count else "a list", value, where)
    return value


def numbers(value, where, count):
    return [number(item, where) for item in items(value, where, count)]


def colour(value, where):
    """(r, g, b, a) from 0xRRGGBB, "#rgb", "#rrggbb", "#rrggbbaa" or a list of three or four bytes."""
    if is_number(value):
        channels = integer(value, where, 0, 0xFFFFFF).to_bytes(3, "big")
    elif isinstance(value, str) and re.fullmatch(r"#([0-9a-f]{3}|[0-9a-f]{6}|[0-9a-f]{8})", value, re.IGNORECASE):
        channels = bytes.fromhex(value[1:] if len(value) > 4 else "".join(digit * 2 for digit in value[1:]))
    elif isinstance(value, list) and len(value) in (3, 4):
        channels = [byte(channel, where) for channel in value]
    else:
        raise expected('a colour such as 0xffcc00 or "#ffcc00"', value, where)
    return (*channels, 255)[:4]
