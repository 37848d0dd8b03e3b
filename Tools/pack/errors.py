"""Mistakes in the sources, and where they are."""

import difflib
from typing import NamedTuple


class Where(NamedTuple):
    """A line of a source file. `via` is the line that used it, when it belongs to a macro."""

    file: str
    line: int = 1
    via: "Where | None" = None

    def __str__(self):
        return f"{self.file}:{self.line}"


class ContentError(Exception):
    """Stops the build. It prints as a compiler's message does, so that editors can jump to it."""

    def __init__(self, where, message):
        super().__init__(where, message)
        self.where, self.message = where, message

    def __str__(self):
        lines = [f"{self.where}: error: {self.message}"]
        where = self.where
        while where := where.via:
            lines.append(f"{where}: note: used from here")
        return "\n".join(lines)


def unknown(where, what, name, known):
    """The error for a name that is not among `known`, with the likeliest ones."""
    known = sorted(map(str, known))
    close = difflib.get_close_matches(str(name), known) or (known if len(known) <= 16 else [])
    return ContentError(where, f"unknown {what} '{name}'" + (f"; expected {', '.join(close)}" if close else ""))


def look_up(table, name, where, what):
    """`table[name]`, or the error that says what was expected."""
    if isinstance(name, (list, dict)) or name not in table:
        raise unknown(where, what, name, table)
    return table[name]


def claim(owners, name, where, what):
    """Records in `owners` that `where` defines `name`, which nothing else may."""
    if name in owners:
        raise ContentError(where, f"{what} '{name}' is already defined at {owners[name]}")
    owners[name] = where
