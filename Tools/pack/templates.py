"""Jinja expansion that remembers which source line each line of the result came from."""

import math
import random
import re
import traceback
from functools import cache
from typing import NamedTuple

import jinja2
import jinja2.ext
from jinja2.lexer import Token
from jinja2.runtime import Macro

from .errors import ContentError, Where, claim

# While a template runs, each of its lines ends with its origin, between two private-use characters.
_ORIGIN = re.compile("\ue000([^\ue001]*):(\\d+)\ue001")


class Text(NamedTuple):
    """Expanded text, with the origin of each line."""

    text: str
    origins: list

    def where(self, index):
        """The origin of the line with this index, counted from 0."""
        return self.origins[min(index, len(self.origins) - 1)]


class _MarkOrigins(jinja2.ext.Extension):
    def filter_stream(self, stream):
        for token in stream:
            if token.type == "data":
                *lines, rest = token.value.split("\n")
                marked = (f"{line}\ue000{stream.filename}:{token.lineno + i}\ue001\n" for i, line in enumerate(lines))
                token = Token(token.lineno, "data", "".join(marked) + rest)
            yield token


def _printable(value):
    if value is None:
        return "null"
    if isinstance(value, float):
        return f"{value:.5f}".rstrip("0").removesuffix(".")
    if isinstance(value, (list, tuple)):
        return "[" + ", ".join(repr(item) if isinstance(item, str) else str(_printable(item)) for item in value) + "]"
    return value


def _module(environment, source):
    """Runs a source. The result prints as its text and has its macros and variables as attributes."""
    code = environment.compile(source.text, source.file, source.file)
    return jinja2.Template.from_code(environment, code, {}).make_module(environment.globals, shared=True)


def _exports(module):
    return {name: value for name, value in vars(module).items() if not name.startswith("_")}


@cache
def _environment(macros):
    environment = jinja2.Environment(
        extensions=[_MarkOrigins, "jinja2.ext.do", "jinja2.ext.loopcontrols"],
        undefined=jinja2.StrictUndefined,
        keep_trailing_newline=True,
        finalize=_printable,
    )
    environment.globals.update(
        sin=lambda degrees: math.sin(math.radians(degrees)),
        cos=lambda degrees: math.cos(math.radians(degrees)),
        sqrt=math.sqrt,
        pi=math.pi,
        zip=zip,
        noise=lambda *seed: random.Random(repr(seed)).random(),
    )
    # Every template reads the one table of globals, so a macro finds those of files that are loaded after its own.
    owners = {}
    for source in macros:
        for name, value in _exports(_module(environment, source)).items():
            claim(owners, name, source.where, "the shared name")
            environment.globals[name] = value
    return environment


def _located(where, files, action):
    """Runs template code, turning whatever it raises into an error at the innermost template line."""
    try:
        return action()
    except ContentError:
        raise
    except jinja2.TemplateSyntaxError as error:
        raise ContentError(Where(error.filename, error.lineno), error.message) from None
    except Exception as error:
        found = where if where.line > 1 else None
        for frame in traceback.extract_tb(error.__traceback__):
            if frame.filename in files:
                found = Where(frame.filename, frame.lineno, found)
        raise ContentError(found or where, str(error)) from None


def _unmark(marked, where, via=None):
    origins = []
    for line in marked.split("\n"):
        if origin := _ORIGIN.search(line):
            where = Where(origin[1], int(origin[2]), via)
        origins.append(where)
    return Text(_ORIGIN.sub("", marked), origins)


class Template:
    """A source after expansion: its `text`, and the `macros` that it can use, the shared ones and its own."""

    def __init__(self, source, shared):
        self._files = {source.file, *(macros.file for macros in shared)}
        environment = _located(source.where, self._files, lambda: _environment(shared))
        module = _located(source.where, self._files, lambda: _module(environment, source))
        names = environment.globals | _exports(module)
        self.macros = {name: value for name, value in names.items() if isinstance(value, Macro)}
        self.text = _unmark(str(module), source.where)

    def call(self, macro, arguments, where):
        """The text of one of the macros, for a use at `where`."""
        return _unmark(_located(where, self._files, lambda: macro(**arguments)), where, via=where)


def render(source, shared):
    """The expanded `Text` of a source. `shared` is `pack.macros`."""
    return Template(source, shared).text


def verbatim(source):
    """The `Text` of a source that is no template."""
    return Text(source.text, [Where(source.file, line + 1) for line in range(source.text.count("\n") + 1)])
