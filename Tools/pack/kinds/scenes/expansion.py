"""From a source file to plain scene documents: Jinja first, then every `use` of a macro."""

from ... import documents, literals, templates
from ...documents import Map, as_map
from ...errors import ContentError, look_up

_MAX_DEPTH = 32


def expand(source, macros):
    template = templates.Template(source, macros)
    scenes = [_resolve(scene, template, 0) for scene in documents.load_all(template.text)]
    for scene in scenes:
        scene.setdefault("name", source.name.stem)
    return scenes


def children(node):
    """A node's children. A list among them is spliced in, and an empty entry is left out."""

    def flatten(entries):
        for entry in entries:
            if isinstance(entry, list):
                yield from flatten(entry)
            elif entry is not None:
                yield as_map(entry, node.at("children"))

    return list(flatten(literals.items(node.get("children") or [], node.at("children"))))


def _resolve(given, template, depth):
    """A copy of a scene or a node with no `use` left in it, and no entry that is null."""
    result = Map(given.where)
    for key, value in given.items():
        if key == "children":
            value = [_resolve(child, template, depth) for child in children(given)]
        elif key == "root":
            value = _resolve(given.map(key), template, depth)
        if value is not None:
            result.put(key, value, given.at(key))
    if "use" not in result:
        return result

    where = result.at("use")
    if depth > _MAX_DEPTH:
        raise ContentError(where._replace(via=None), f"the macro '{result['use']}' uses itself without end")
    macro = look_up(template.macros, result.pop("use"), where, "macro")
    arguments = {key: given[key] for key in macro.arguments if key in given}
    for key in arguments:
        result.pop(key, None)
    made = _resolve(documents.load(template.call(macro, arguments, where)), template, depth + 1)
    made.where = given.where
    _merge(made, result)
    return made


def _merge(made, given):
    """Lays what the user of a macro wrote over what the macro made."""
    slot = _take_slot(made.get("root", made))
    for key, value in given.items():
        if key == "children":
            slot = made.get("root", made) if slot is None else slot
            slot.put(key, slot.get(key, []) + value, given.at(key))
        elif key == "root" and key in made:
            _merge(made[key], value)
        elif key in ("timelines", "animate") and key in made:
            made[key] = _merged_timelines(made.map(key), given.map(key))
        else:
            made.put(key, value, given.at(key))


def _merged_timelines(made, given):
    result = Map(made.where)
    for source in (made, given):
        for name in source:
            if name not in result:
                result.put(name, Map(source.at(name)), source.at(name))
            for key, value in source.map(name).items():
                result[name].put(key, value, source[name].at(key))
    return result


def _take_slot(node):
    """The node marked to receive children. The mark is spent, so that an outer macro's user does not meet it."""
    if node.pop("slot", False):
        return node
    return next((slot for slot in map(_take_slot, node.get("children", [])) if slot is not None), None)
