"""scenes/**/*.yaml, each document a ".sandove", ".batchsandove", ".vuzanim" or ".scene" file."""

from ... import protos
from ...errors import ContentError, claim
from .expansion import expand
from .scene import Library, Scene


def _check_cycles(scenes):
    finished = set()

    def visit(name, path):
        for inner, where in scenes[name].sub_scenes.items():
            if inner in path:
                raise ContentError(where, "a scene contains itself: " + " > ".join([*path[path.index(inner) :], inner]))
            if inner not in finished:
                visit(inner, [*path, inner])
        finished.add(name)

    for name in scenes:
        visit(name, [name])


def build(pack):
    """Returns the `Library`, which knows the fonts and characters that the scenes use."""
    schema = protos.load(pack, "Libraries", "sandove/format/SandoveInfo.proto")
    library = Library(schema, pack.result("pictures"), pack.result("sounds"), pack.result("texts").translations)
    owners = {}
    for file in pack.map(expand, [(source, pack.macros) for source in pack.sources("scenes", "*.yaml")]):
        for document in file:
            scene = Scene(document, library)
            claim(owners, scene.key, scene.where, "the scene")
            library.scenes[scene.key] = scene
    for scene in library.scenes.values():
        pack.write(f"bin/{scene.file}", scene.compile(), scene.where)
    _check_cycles(library.scenes)
    return library
