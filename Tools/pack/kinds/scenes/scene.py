"""One scene document, compiled to the bytes of its file."""

from ... import literals
from ...errors import ContentError, claim, look_up
from . import timelines
from .nodes import Node

_NONE = -1
_EXTENSIONS = (".sandove", ".batchsandove", ".vuzanim", ".scene")
_OLD_SCENE_HEADER = b"SCN1"
_TIMELINE_SETTINGS = ("duration", "autoplay", "loop", "next", *timelines.CHANNELS)
_TRIGGERS = ("btn", "msg", "func")
_DEFAULT_BANK = "Main.bnk"


class Library:
    """What scenes may refer to, and what they ask of the fonts."""

    def __init__(self, schema, pictures, sounds, translations):
        self.schema, self.pictures, self._sounds = schema, pictures, sounds
        self.translations = translations
        self.scenes = {}
        self.fonts = {}  # File stem to (style, size or None, where it is first used).
        self.characters = set()
        self.shown = {}  # File stem to the characters that its labels show, translations included.
        self.reached = set()  # File stems of labels that code can find by name, and so give a text of its own.

    @staticmethod
    def font_stem(style, size, where):
        size = None if size is None else literals.integer(size, where, 4, 200)
        return (f"{style}@{size}" if size else style), size

    def font_file(self, style, size, where):
        stem, size = self.font_stem(style, size, where)
        self.fonts.setdefault(stem, (style, size, where))
        return f"{stem}.fnt"

    def label(self, stems, texts, named):
        """Notes that a label draws `texts` in the fonts `stems`, in every language the game has."""
        shown = set()
        for text in texts:
            shown.update(text, *self.translations.get(text, {}).values())
        for stem in stems:
            self.shown.setdefault(stem, set()).update(shown)
            if named:
                self.reached.add(stem)

    def sound_bank(self, event, where):
        """The bank that holds an event. A pack with no sounds of its own takes any name."""
        return look_up(self._sounds, event, where, "sound") if self._sounds else _DEFAULT_BANK


class Scene:
    def __init__(self, document, library):
        document.allow(("name", "root", "timelines", "trees", "optimisedLanguages"))
        self.document, self.library, self.where = document, library, document.at("name")
        name = literals.text(document["name"], self.where)
        self.file = name if name.endswith(_EXTENSIONS) else f"{name}.sandove"
        self.is_animation = self.file.endswith(".vuzanim")
        self.key = self.file if self.is_animation else self.file.rpartition(".")[0]
        self.named_nodes = {}
        self.sub_scenes = {}
        self._strings = {"": 0}
        self._pictures = set()
        self._timeline_ids = {str(name): id for id, name in enumerate(document.map("timelines"))}
        self._last_keys = {}

    def intern(self, text):
        return self._strings.setdefault(text, len(self._strings))

    def picture(self, name, where):
        name = literals.text(name, where)
        picture = look_up(self.library.pictures, name.removesuffix(".png").removesuffix(".webp"), where, "image")
        self._pictures.add(picture)
        return picture

    def sub_scene(self, name, where):
        scene = look_up(self.library.scenes, literals.text(name, where), where, "scene")
        self.sub_scenes.setdefault(scene.key, where)
        return scene

    def timeline_id(self, name, where):
        return look_up(self._timeline_ids, literals.text(name, where), where, "timeline")

    def note_key_time(self, timeline_id, time, where):
        if time >= self._last_keys.get(timeline_id, (0,))[0]:
            self._last_keys[timeline_id] = (time, where)

    def compile(self):
        document = self.document
        document.need("root")
        root = Node(document["root"], self)
        self.named_nodes.setdefault("root", [root])
        outlets = {}
        for node in root.walk():
            if "outlet" in node.source:
                claim(outlets, node.source["outlet"], node.source.at("outlet"), "the outlet")

        sources = document.map("timelines")
        sequences = [self._timeline(id, name, sources.map(name)) for id, name in enumerate(sources)]
        if self.is_animation:
            self._check_animation(root)
        fields = {"sequences": sequences, "autoPlaySequenceId": self._autoplay_id(), "root": root.message()}
        if "trees" in document:
            fields["tesmor"] = self._trees()
        if self.file.endswith(".batchsandove"):
            fields["batchvuz"] = self._batch()
        languages = literals.items(document.get("optimisedLanguages", []), document.at("optimisedLanguages"))
        message = self.library.schema.VuzFile(stringCache=self._strings, optLans=map(str, languages), **fields)
        header = _OLD_SCENE_HEADER if self.file.endswith(".scene") else b""
        return header + message.SerializeToString(deterministic=True)

    def _timeline(self, id, name, source):
        for key, keys in source.items():
            if key not in _TIMELINE_SETTINGS:
                self._add_tracks(id, str(key), keys, source.at(key))
        fields = {"name": self.intern(str(name)), "sequenceId": id, **timelines.channels(source, self, id)}

        last, last_where = self._last_keys.get(id, (0, None))
        duration = literals.number(source.get("duration", last), source.at("duration"))
        if last > duration + 1e-6:
            raise ContentError(last_where or source.where, f"this lies after the timeline's duration, {duration}")
        chained = self.timeline_id(source["next"], source.at("next")) if "next" in source else _NONE
        if literals.flag(source.get("loop", False), source.at("loop")):
            chained = id
        return {**fields, "duration": duration, "chainedSequenceId": chained}

    def _add_tracks(self, timeline_id, key, keys, where):
        names, dot, name = key.rpartition(".")
        if not dot:
            raise ContentError(where, f"expected NODE.PROPERTY or one of {', '.join(_TIMELINE_SETTINGS)}, not '{key}'")
        for node_name in names.split("+"):
            for node in dict.fromkeys(look_up(self.named_nodes, node_name, where, "node")):
                node.add_track(timeline_id, name, keys, where)

    def _autoplay_id(self):
        sources = self.document.map("timelines")
        found = [
            (id, source)
            for id, source in enumerate(map(sources.map, sources))
            if literals.flag(source.get("autoplay", False), source.at("autoplay"))
        ]
        if len(found) > 1:
            raise ContentError(found[1][1].at("autoplay"), "only one timeline can play by itself")
        return found[0][0] if found else _NONE

    def _check_animation(self, root):
        animated = [node for node in root.walk() if node.tracks]
        if len(self._timeline_ids) != 1 or len(animated) != 1 or "position" not in animated[0].tracks[0]:
            raise ContentError(self.where, "expected one timeline that animates one node, its position included")

    def _trees(self):
        block = self.library.schema.Tesmor(isTesmorNode=True)
        trees = self.document.map("trees")
        for name in trees:
            given = trees.map(name)
            given.allow((*_TRIGGERS, "bools", "strings"))
            triggers = [trigger for trigger in _TRIGGERS if trigger in given]
            if len(triggers) != 1:
                raise ContentError(given.where, f"expected one of {', '.join(_TRIGGERS)}")
            tree = block.TesmorTrees[str(name)]
            tree.treeType, tree.treeName = triggers[0], literals.text(given[triggers[0]], given.where)
            if tree.treeType == "func":
                parameters = block.FuncParamIndexs[tree.treeName]
                parameters.boolKeys.extend(map(str, literals.items(given.get("bools", []), given.where)))
                parameters.stringKeys.extend(map(str, literals.items(given.get("strings", []), given.where)))
        return block

    def _batch(self):
        block = self.library.schema.BatchVuz()
        for picture in sorted(self._pictures):
            (block.frames[picture.sheet] if picture.sheet else block.textures).textureName.append(picture.frame)
        return block
