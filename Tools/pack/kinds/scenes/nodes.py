"""One node of a scene: from its source's keys to its class, properties and tracks."""

from ... import literals
from ...errors import ContentError, look_up, unknown
from . import timelines
from . import values as v
from .classes import ANIMATED, CLASSES, LAYERS, SHORT_CLASS_NAMES

_STRUCTURE = ("class", "layer", "id", "outlet", "key", "custom", "animate", "children")
_IMPLIED_CLASSES = {"scene": "VUZFile", "frames": "QWFrameActionSprite", "font": "LabelBMFont", "image": "Sprite"}
_CUSTOM_TYPES = {bool: v.Check, int: v.Integer, float: v.Float, str: v.String}
_INSETS = ("insetLeft", "insetTop", "insetRight", "insetBottom")
_FONT_FILES = ("fntFile", "frontBMFntFile", "backBMFntFile")
_FONTS_BY_LANGUAGE = ("fontI18n", "frontFontI18n", "backFontI18n")


class Node:
    def __init__(self, source, scene, parent=None):
        self.source, self.scene, self.parent = source, scene, parent
        self.class_name = self._class_name()
        self.node_class = look_up(CLASSES, self.class_name, source.at("class"), "class")
        self._check_layer()
        self.values = {name: (value, source.where) for name, value in self.node_class.defaults.items()}
        self.tracks = {}  # Timeline id to property name to track.
        self._read_values()
        self._complete_values()
        self._check_percentages()
        self._note_label()

        for key in ("outlet", "id"):
            if key in source:
                scene.named_nodes.setdefault(literals.text(source[key], source.at(key)), []).append(self)
        for timeline in source.map("animate"):
            timeline_id = scene.timeline_id(timeline, source["animate"].at(timeline))
            tracks = source["animate"].map(timeline)
            for name, keys in tracks.items():
                self.add_track(timeline_id, name, keys, tracks.at(name))
        self.children = [Node(child, scene, self) for child in source.get("children", [])]

    def _class_name(self):
        source = self.source
        if "class" in source:
            name = literals.text(source["class"], source.at("class"))
            return SHORT_CLASS_NAMES.get(name, name)
        if "layer" in source or (self.parent is None and not self.scene.is_animation):
            return "QCoreLayer"
        if "image" in source and "size" in source:
            return "Scale9Sprite"
        return next((name for key, name in _IMPLIED_CLASSES.items() if key in source), "Node")

    def _check_layer(self):
        """A layer class that no loader has would load as a plain layer, and show its mistake only in play."""
        if "layer" not in self.source:
            return
        where = self.source.at("layer")
        layer = literals.text(self.source["layer"], where)
        if layer != self.scene.key and layer not in LAYERS:
            raise unknown(where, "layer class", layer, LAYERS)

    def _read_values(self):
        given = {key: value for key, value in self.source.items() if key not in _STRUCTURE}
        if self.class_name == "LabelBMFont":
            given["font"] = [self.source.need("font"), given.pop("size", None)]
        for key, value in given.items():
            where = self.source.at(key)
            name = look_up(self.node_class.property_names, key, where, f"{self.class_name} property")
            self.values[name] = (value, where)

    def _complete_values(self):
        """Adds what the given values imply."""
        values = self.values
        if "anchor" in self.source and "ignoreAnchorPointForPosition" in self.node_class.properties:
            values.setdefault("ignoreAnchorPointForPosition", (False, self.source.where))
        text, where = values.get("string", (None, None))
        if str(text) in self.scene.library.translations and "localization" in self.node_class.properties:
            values.setdefault("localization", (str(text), where))
        if "spriteFrame" in values:
            image, where = values["spriteFrame"]
            for name, inset in zip(_INSETS, self.scene.picture(image, where).insets):
                values.setdefault(name, (inset, where))
        if "frameNamePrefix" in values:
            values.setdefault("frameIndex", (0, self.source.where))
            self.check_frame_index(*values["frameIndex"])

    def _note_label(self):
        """Tells the fonts what this node may draw with them."""
        fonts = [self.values[name] for name in _FONT_FILES if name in self.values]
        for name in _FONTS_BY_LANGUAGE:
            if name in self.values:
                given, where = self.values[name]
                fonts += [(font, where) for font in v.as_map(given, where).values()]
        if not fonts:
            return
        stems = []
        for value, where in fonts:
            font, size = literals.items(value, where, 2) if isinstance(value, list) else (value, None)
            stems.append(self.scene.library.font_stem(literals.text(font, where), size, where)[0])
        texts = [str(self.values[name][0]) for name in ("string",) if name in self.values]
        if "localization" in self.values:
            key, where = self.values["localization"]
            texts.append(str(key if isinstance(key, str) else v.as_map(key, where).get("key", "")))
        named = "outlet" in self.source or "id" in self.source
        self.scene.library.label(stems, texts, named)

    def check_frame_index(self, index, where):
        if "frameNamePrefix" in self.values:
            self.scene.picture(f"{self.values['frameNamePrefix'][0]}{index}", where)

    def _check_percentages(self):
        """A share of nothing is a mistake that would show only on screen."""
        parent = self.parent
        if parent is None or parent.class_name not in ("Node", "Layer", "QCoreLayer"):
            return
        if {"size", "contentSize"} & parent.source.keys():
            return
        for name in ("position", "contentSize", "preferedSize", "dimensions"):
            value, where = self.values.get(name, (None, None))
            if self.class_name != "BlockTouchLayer" and (value in ("center", "full") or "%" in str(value)):
                raise ContentError(where, f"{value} is measured against the parent, which has no size")

    def add_track(self, timeline_id, key, keys, where):
        name = look_up(self.node_class.track_names, key, where, f"{self.class_name} track")
        tracks = self.tracks.setdefault(timeline_id, {})
        if name in tracks:
            raise ContentError(where, f"'{name}' of this node is animated twice in one timeline")
        # Other timelines put the property back, and need a value for that.
        if ANIMATED[name] is not None:
            self.values.setdefault(name, (ANIMATED[name], where))
        tracks[name] = timelines.track(self, name, keys, where)
        self.scene.note_key_time(timeline_id, tracks[name]["keyframes"][-1]["time"], where)

    def _property(self, name, type, value, where):
        return {"name": self.scene.intern(name), "type": type.id, "value": type.encode(value, where, self.scene)}

    def _custom_properties(self):
        custom = self.source.map("custom")
        for name, value in custom.items():
            where = custom.at(name)
            if "vuzFile" in self.values:
                declared = self.scene.sub_scene(*self.values["vuzFile"]).document.map("root").map("custom")
                if name not in declared:
                    raise unknown(where, "custom property", name, declared)
            if type(value) not in _CUSTOM_TYPES:
                raise literals.expected("a number, a text, true or false", value, where)
            yield self._property(str(name), _CUSTOM_TYPES[type(value)], value, where)

    def message(self):
        """The fields of the Node message, children included."""
        intern, source = self.scene.intern, self.source

        def name(key):
            return intern(literals.text(source[key], source.at(key)))

        types = self.node_class.properties | self.node_class.tracks
        fields = {
            "className": intern(self.class_name),
            "properties": [self._property(key, types[key], *self.values[key]) for key in types if key in self.values],
            "customProperties": list(self._custom_properties()),
            "animatedProperties": [
                {"sequenceId": timeline_id, "properties": list(tracks.values())}
                for timeline_id, tracks in sorted(self.tracks.items())
            ],
            "children": [child.message() for child in self.children],
        }
        if "layer" in source:
            fields.update(className=name("layer"), fallbackClassName=intern(self.class_name))
        if "outlet" in source:
            fields.update(memberVariableTarget=v.DOCUMENT_ROOT, memberVariableName=name("outlet"))
        if "key" in source:
            fields.update(tesmorKey=name("key"), tesmorName=name("key"))
        return fields

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()
