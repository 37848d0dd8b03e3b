"""Files that the game reads as they are: tables/ and shaders/ go flat into bin/, and files/ keeps its paths."""

import json
from xml.etree import ElementTree

from .. import tables, templates
from ..errors import ContentError


def _check_json(text):
    try:
        json.loads(text.text)
    except json.JSONDecodeError as error:
        raise ContentError(text.where(error.lineno - 1), error.msg) from None


def _check_xml(text):
    try:
        ElementTree.fromstring(text.text)
    except ElementTree.ParseError as error:
        raise ContentError(text.where(error.position[0] - 1), f"not well-formed XML: {error.msg}") from None


_CHECKS = {".csv": tables.rows, ".json": _check_json, ".xml": _check_xml}


def _expand(source, macros):
    """A template's text, without the blank lines that its statements leave."""
    text = templates.render(source, macros)
    kept = [(line, where) for line, where in zip(text.text.split("\n"), text.origins) if line.strip()]
    return templates.Text("".join(line + "\n" for line, _ in kept), [where for _, where in kept] or [source.where])


def build(pack):
    for folder in ("tables", "shaders", "files"):
        for source in pack.sources(folder):
            name, text = source.name, templates.verbatim(source)
            if name.suffix == ".j2":
                name, text = name.with_suffix(""), _expand(source, pack.macros)
            if name.suffix in _CHECKS:
                _CHECKS[name.suffix](text)
            pack.write(str(name) if folder == "files" else f"bin/{name.name}", text.text, source.where)
