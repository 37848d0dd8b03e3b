"""meshes/*.yaml, each of which becomes the ".pbverts" file of a TiledPolygonSprite."""

from .. import documents, literals, protos, templates


def build(pack):
    sources = list(pack.sources("meshes", "*.yaml"))
    schema = protos.load(pack, "Libraries", "engine_ext/nodes/PrototTriangle.proto") if sources else None
    for source in sources:
        given = documents.as_map(documents.load(templates.render(source, pack.macros)), source.where)
        given.allow(("points", "triangles"))
        mesh = schema.TriangleInfo()
        points = literals.items(given.need("points"), given.at("points"))
        for point in points:
            mesh.vertexcoords.extend(literals.numbers(point, given.at("points"), 2))
        where = given.at("triangles")
        for triangle in literals.items(given.need("triangles"), where):
            for index in literals.items(triangle, where, 3):
                mesh.vertexindex.append(literals.integer(index, where, 0, len(points) - 1))
        pack.write(f"bin/{source.name.stem}.pbverts", mesh.SerializeToString(), source.where)
