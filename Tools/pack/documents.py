"""YAML whose maps remember their lines."""

import yaml

from .errors import ContentError, unknown

_scalars = yaml.constructor.SafeConstructor()


class Map(dict):
    """A YAML mapping. `where` is its first line, and `at(key)` the line of an entry."""

    def __init__(self, where):
        super().__init__()
        self.where = where
        self._origins = {}

    def at(self, key):
        return self._origins.get(key, self.where)

    def put(self, key, value, where):
        self[key] = value
        self._origins[key] = where

    def allow(self, keys, what="key"):
        """Fails on an entry that is not one of `keys`."""
        for key in self:
            if key not in keys:
                raise unknown(self.at(key), what, key, keys)

    def need(self, key):
        if key not in self:
            raise ContentError(self.where, f"expected '{key}'")
        return self[key]

    def map(self, key):
        """The map under `key`; an empty one when there is none."""
        return as_map(self.get(key), self.at(key))


def as_map(value, where):
    if value is None:
        return Map(where)
    if not isinstance(value, Map):
        raise ContentError(where, f"expected a map, not {value!r}")
    return value


def load_all(text):
    """The documents of a `templates.Text`, each a `Map`. Empty ones are left out."""
    try:
        nodes = list(yaml.compose_all(text.text, yaml.CSafeLoader))
    except yaml.MarkedYAMLError as error:
        raise ContentError(text.where(error.problem_mark.line), error.problem) from None
    documents = [(_construct(node, text), text.where(node.start_mark.line)) for node in nodes]
    return [as_map(value, where) for value, where in documents if value is not None]


def load(text):
    """The one document of a `templates.Text`."""
    documents = load_all(text)
    if len(documents) > 1:
        raise ContentError(documents[1].where, "expected one document")
    return documents[0] if documents else Map(text.where(0))


def _construct(node, text):
    if isinstance(node, yaml.SequenceNode):
        return [_construct(item, text) for item in node.value]
    if isinstance(node, yaml.MappingNode):
        return _construct_map(node, text)
    kind = node.tag.rpartition(":")[2]
    # "on", "off", "yes" and "no" make good names, and "007" is no octal number.
    if kind == "bool" and node.value.lower() not in ("true", "false"):
        return node.value
    if kind == "int" and node.value.isdigit() and str(int(node.value)) != node.value:
        return node.value
    if kind in ("bool", "int", "float", "null"):
        return _scalars.yaml_constructors[node.tag](_scalars, node)
    return node.value


def _construct_map(node, text):
    result = Map(text.where(node.start_mark.line))
    own = {}
    for key_node, value_node in node.value:
        where = text.where(key_node.start_mark.line)
        key, value = _construct(key_node, text), _construct(value_node, text)
        if isinstance(key, (list, dict)):
            raise ContentError(where, "expected a name or a number as the key")
        if key in own:
            raise ContentError(where, f"'{key}' is given twice")
        own[key] = where
        if key == "<<":
            for name in as_map(value, where):
                if name not in own:
                    result.put(name, value[name], value.at(name))
        else:
            result.put(key, value, where)
    return result
