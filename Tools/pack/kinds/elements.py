"""elements/**/*.yaml, a document for each element kind, assembled into the kind and tile tables and their JSON files.

Docs/board.md describes the keys.
"""

import json
from typing import NamedTuple

from .. import documents, tables, templates
from ..errors import ContentError, claim, look_up

COLOR = "颜色"
COLOR_WORDS = {word: 1 << bit for bit, word in enumerate(("蓝", "红", "黄", "绿", "粉", "紫", "橙", "浅蓝"))}
EVENT_COLUMNS = {"explode": 2, "collision": 3, "drop": 4, "match": 5, "neighbor_match": 6, "round": 11}
# A tile's id is its kind times this, plus its place in the kind's list from 1, so that kinds never compete for ids.
TILES_PER_KIND = 100


class Tile(NamedTuple):
    """What a level needs to know of a tile. Attributes and parameters include those of its kind."""

    id: int
    kind: int
    main: bool
    area: list
    attributes: dict
    params: dict


def build(pack):
    """Returns the `Tile` of each tile name."""
    kinds, owners = {}, {}
    for source in pack.sources("elements", "*.yaml"):
        for kind in documents.load_all(templates.render(source, pack.macros)):
            kind.allow(("kind", "main", "area", "anim_level", "priority", "attributes", "params", "tiles"))
            claim(owners, _integer(kind, "kind", kind.need("kind")), kind.at("kind"), "the kind")
            kinds[kind["kind"]] = kind
    if not kinds:
        return {}

    tiles, tile_owners, kind_rows, tile_rows = {}, {}, [], []
    for number, kind in sorted(kinds.items()):
        main, area = _is_main(kind), _area(kind, "area", [(0, 0)])
        cells = ",".join(str(part) for offset in area for part in offset)
        file = _write_json(pack, f"rt_element_{number}.json", kind, {"主元素": int(main), "占用网格": cells})
        kind_rows.append([number, _integer(kind, "anim_level", 0), *_priorities(kind.map("priority")), file])

        listed = kind.map("tiles")
        if len(listed) >= TILES_PER_KIND:
            raise ContentError(listed.where, f"expected fewer than {TILES_PER_KIND} tiles")
        for tile_id, name in enumerate(listed, number * TILES_PER_KIND + 1):
            claim(tile_owners, str(name), listed.at(name), "the tile")
            tile = listed.map(name)
            tile.allow(("attributes", "params", "covers"))
            tile_rows.append([tile_id, number, name, _write_json(pack, f"rt_tile_{tile_id}.json", tile, {})])
            merged = ({**kind.map(key), **tile.map(key)} for key in ("attributes", "params"))
            tiles[str(name)] = Tile(tile_id, number, main, _area(tile, "covers", area), *merged)

    names = {"主元素"}.union(*(kind.map("attributes") for kind in kinds.values()))
    names = sorted(names.union(*(tile.attributes for tile in tiles.values())))
    numbers = ["anim_level", "priority_def_event", "priority_def_attri"]
    numbers += [f"priority_t{event}" for event in EVENT_COLUMNS.values()]
    where = kinds[min(kinds)].where
    _write_table(pack, "rt_element.csv", numbers, ["cfg"], kind_rows, where)
    _write_table(pack, "rt_element_attri_list.csv", [], ["name"], enumerate(names, 1), where)
    _write_table(pack, "rt_tiled_to_element_osmian.csv", ["elm_tid"], ["name", "cfg"], tile_rows, where)
    return tiles


def _integer(entries, key, default):
    value = entries.get(key, default)
    if type(value) is not int:
        raise ContentError(entries.at(key), f"expected a whole number for '{key}', not {value!r}")
    return value


def _is_main(kind):
    if not isinstance(kind.need("main"), bool):
        raise ContentError(kind.at("main"), "expected true or false for 'main'")
    return kind["main"]


def _area(entries, key, default):
    if key not in entries:
        return default
    area = entries[key]
    if not isinstance(area, list) or not all(isinstance(o, list) and list(map(type, o)) == [int, int] for o in area):
        raise ContentError(entries.at(key), "expected a list of offsets [q, r]")
    return [tuple(offset) for offset in area]


def _priorities(priority):
    """The columns of the table: the two defaults, then one for each event that has its own."""
    priority.allow(("event", "attribute", *EVENT_COLUMNS))
    default = _integer(priority, "event", 0)
    return [default, _integer(priority, "attribute", 0), *(_integer(priority, key, default) for key in EVENT_COLUMNS)]


def _write_json(pack, name, entry, members):
    attributes = entry.map("attributes")
    for word in filter(None, str(attributes.get(COLOR, "")).split(",")):
        look_up(COLOR_WORDS, word, attributes.at(COLOR), "colour")
    members = {**members, "属性": attributes, "初始参数": entry.map("params")}
    pack.write(f"bin/{name}", json.dumps(members, ensure_ascii=False) + "\n", entry.where)
    return name


def _write_table(pack, name, numbers, texts, rows, where):
    header = [f"{column}-int32" for column in ("id", *numbers)] + [f"{column}-string" for column in texts]
    pack.write(f"bin/{name}", tables.write([header, *rows]), where)
