"""The node classes: the properties that each one's loader takes, their types, and their short names."""

from . import particles
from . import values as v


def _each(names, type):
    return dict.fromkeys(names.split(), type)


_NODE = {
    "contentSize": v.Size,
    "position": v.Position,
    "anchorPoint": v.Point,
    "scale": v.ScaleLock,
    "skew": v.FloatXY,
    **_each("rotation rotationX rotationY", v.Degrees),
    "tag": v.Integer,
    **_each("visible ignoreAnchorPointForPosition cascadeOpacityEnabled cascadeColorEnabled", v.Check),
    "opacity": v.Byte,
    "color": v.Color3,
}

# A short name stands for the first of these that the class has.
_SHORT_NAMES = {
    "at": "position",
    "anchor": "anchorPoint",
    "size": "preferedSize fontSize contentSize",
    "image": "displayFrame spriteFrame normalSpriteFrame backgroundSpriteFrame|1 texture progressFrame",
    "text": "string title|1",
    "font": "fntFile fontName titleTTF|1",
    "box": "dimensions",
    "align": "horizontalAlignment",
    "valign": "verticalAlignment",
    "blend": "blendFunc",
    "scene": "vuzFile container",
    "click": "controlEvent block clickEvent",
    "sound": "wiseOnTouchDown",
    "frames": "frameNamePrefix",
    "play": "animation",
    "event": "sandoveTimelineEvent",
}

# What a timeline can drive, with the value that a node falls back to when its source gives none.
ANIMATED = {
    "position": [0, 0],
    "scale": 1,
    "skew": [0, 0],
    **_each("rotation rotationX rotationY frameIndex", 0),
    "opacity": 255,
    "color": 0xFFFFFF,
    **_each("visible enabled", True),
    "useMaterial": False,
    "string": "",
    **_each("displayFrame progressFrame frame skin bakeAnimation polygonVerts animation sandoveTimelineEvent", None),
    **_each("posVar gravity speed life startSize endSize startSpin endSpin angle tangentialAccel radialAccel", None),
    **_each("startRadius endRadius rotatePerSecond", None),
}


class NodeClass:
    """`properties` is in the order in which a loader must get them; `tracks` are what timelines may drive."""

    def __init__(self, *groups, defaults=None, without="", track_only=None):
        every = {name: type for group in (*groups, _NODE) for name, type in group.items()}
        self.properties = {name: type for name, type in every.items() if name not in without.split()}
        self.defaults = defaults or {}
        self.tracks = {name: type for name, type in every.items() if name in ANIMATED}
        self.tracks |= {"sandoveTimelineEvent": v.AnimatedInteger, **(track_only or {})}
        self.property_names = _with_short_names(self.properties)
        self.track_names = _with_short_names(self.tracks)


def _with_short_names(table):
    names = {name: name for name in table}
    for short, candidates in _SHORT_NAMES.items():
        if name := next((name for name in candidates.split() if name in table), None):
            names.setdefault(short, name)
    return names


def _by_state(**types):
    return {f"{name}|{state}": type for name, type in types.items() for state in (1, 2, 3)}


_CENTRED = {"anchorPoint": [0.5, 0.5]}
_BLEND = {"blendFunc": v.BlendFunc}
_COPY_FLIP = _each("copyFlipXDir copyFlipYDir", v.ToggleGroup)
_INSETS = _each("insetLeft insetTop insetRight insetBottom", v.Float)
_LAYER = _each("isTouchEnabled isAccelerometerEnabled", v.Check)
_SPRITE = {"displayFrame": v.SpriteFrame, "flip": v.Flip, "materialBall": v.MaterialBall, "useMaterial": v.Check}
_SPRITE |= _BLEND | _COPY_FLIP
_SYSTEM_FONT = {"fontName": v.FontTTF, "fontSize": v.FloatScale}
_LOCALIZED = {"localization": v.Localization, "localizationV2": v.LocalizationV2}
_LABEL = {
    "dimensions": v.Size,
    "horizontalAlignment": v.choice("left", "center", "right"),
    "verticalAlignment": v.choice("top", "center", "bottom"),
    "enableWrap": v.Check,
    "string": v.Text,
    **_BLEND,
}
_LABEL_DEFAULTS = {**_CENTRED, "horizontalAlignment": "center", "verticalAlignment": "center"}
_CONTROL = {"enabled": v.Check, "selected": v.Check, "controlEvent": v.BlockControl}
_BUTTON = {"preferedSize": v.Size, "zoomOnTouchDown": v.Check, "scaleRatio": v.Float}
_SCROLL = {"direction": v.choice("horizontal", "vertical", "both"), **_each("clipsToBounds bounces", v.Check)}
_PROGRESS = {"type": v.choice("radial", "bar"), **_each("midpoint barChangeRate", v.Point), "percentage": v.Float}
_WIDGET = {"bright": v.IntegerLabeled}
_EMITTER = {
    "totalParticles": v.Integer,
    "emitterMode": v.choice("gravity", "radius"),
    "positionType": v.choice("free", "relative", "grouped"),
    **_each("posVar gravity", v.Point),
    **_each("emissionRate duration", v.Float),
    **_each("life startSize endSize startSpin endSpin angle speed tangentialAccel radialAccel", v.FloatVar),
    **_each("startRadius endRadius rotatePerSecond", v.FloatVar),
    **_each("startColor endColor", v.Color4FVar),
    "emitFirstFrameEnabled": v.Check,
    **_BLEND,
}
_SKELETON = {"dataFile": v.SkeletonFile, "atlasFile": v.AtlasFile, "skin": v.Skin, "frame": v.SkelFrame}
_CLIPPING = {"PolygonFile": v.PolygonFile, "polygonVerts": v.PolygonVerts, "Inverted": v.Check}

# Layers are the size of the window unless told otherwise, and would scale about its middle.
_LAYER_DEFAULTS = {"contentSize": [0, 0]}
_COVER_DEFAULTS = {"contentSize": "full"}

CLASSES = {
    "Node": NodeClass(),
    "Layer": NodeClass(_LAYER, defaults=_LAYER_DEFAULTS),
    **_each("QCoreLayer QCoreBtn QCoreBtnScale", NodeClass(defaults=_LAYER_DEFAULTS)),
    "LayerColor": NodeClass(_LAYER, _BLEND, defaults={**_COVER_DEFAULTS, "color": 0, "opacity": 255}),
    "LayerGradient": NodeClass(
        _LAYER,
        _BLEND,
        {**_each("startColor endColor", v.Color3), **_each("startOpacity endOpacity", v.Byte), "vector": v.Point},
        defaults={**_COVER_DEFAULTS, "startOpacity": 255, "endOpacity": 255},
    ),
    "BlockTouchLayer": NodeClass(_LAYER, defaults=_COVER_DEFAULTS),
    "VuzSafeAreaLayer": NodeClass(without="position contentSize"),
    # A sub-scene's root takes over only a few properties of the node that stands for it.
    "VUZFile": NodeClass(
        {"vuzFile": v.VUZFile},
        without="contentSize anchorPoint skew rotationX rotationY opacity color ignoreAnchorPointForPosition",
        track_only={"animation": v.AnimatedInteger},
    ),
    "Sprite": NodeClass(_SPRITE),
    "SpriteI18n": NodeClass(_SPRITE, {"spriteFrameI18n": v.SpriteFrameI18n}),
    "QWFrameActionSprite": NodeClass(_SPRITE, {"frameNamePrefix": v.String, "frameIndex": v.Byte}),
    "TiledPolygonSprite": NodeClass(_SPRITE, {"pbVertsFile": v.PbVertsFile}),
    "Scale9Sprite": NodeClass(
        {"spriteFrame": v.SpriteFrame, **_INSETS, "preferedSize": v.Size, **_BLEND, **_COPY_FLIP},
        defaults=_CENTRED,
        without="contentSize",
    ),
    "ProgressTimer": NodeClass({"displayFrame": v.SpriteFrame}, _PROGRESS, defaults=_CENTRED),
    "LabelBMFont": NodeClass(
        {"fntFile": v.FntFile, "fontI18n": v.FontI18n, "fontOptConfig": v.FontOptConfig, "lineSpace": v.Float},
        _LABEL,
        _LOCALIZED,
        defaults=_LABEL_DEFAULTS,
        without="contentSize",
    ),
    "LabelTTF": NodeClass(_SYSTEM_FONT, _LABEL, _LOCALIZED, defaults=_LABEL_DEFAULTS),
    "VuzLabel": NodeClass(
        _each("frontBMFntFile backBMFntFile", v.FntFile),
        _each("frontFontI18n backFontI18n", v.FontI18n),
        _LABEL,
        {"lineSpace": v.Float, "localizationV2": v.LocalizationV2},
        _each("frontColor backColor", v.Color3),
        _each("frontOpacity backOpacity", v.Byte),
        defaults=_LABEL_DEFAULTS,
        without="color",
    ),
    "VUZNodeButton": NodeClass(
        _CONTROL,
        _BUTTON,
        _each("touchMoveCancel swallowTouches", v.Check),
        {"touchMoveCancelDistance": v.Float, **_each("wiseOnTouchDown wiseOnTouchUpInside", v.Sound)},
    ),
    "ControlButton": NodeClass(
        _by_state(backgroundSpriteFrame=v.SpriteFrame, title=v.String, titleTTF=v.FontTTF),
        _by_state(titleTTFSize=v.FloatScale, titleColor=v.Color3),
        {"labelAnchorPoint": v.Point},
        _LOCALIZED,
        _CONTROL,
        _BUTTON,
    ),
    "Menu": NodeClass(_LAYER),
    "MenuItemImage": NodeClass(
        _each("normalSpriteFrame selectedSpriteFrame disabledSpriteFrame", v.SpriteFrame),
        {"block": v.Block, "isEnabled": v.Check},
    ),
    "ScrollView": NodeClass({"container": v.VUZFile}, _SCROLL),
    "TableView": NodeClass(
        _SCROLL, {"vordering": v.choice("topDown", "bottomUp"), "tableviewVuzFile": v.TableviewVuzFile}
    ),
    "UICheckBox": NodeClass(
        {"backgrounds": v.FrameSet[3], "frontCross": v.FrameSet[2], "isSelected": v.Check, "clickEvent": v.Callbacks},
        _WIDGET,
    ),
    "UISlider": NodeClass(
        {"bar": v.FrameSet[2], "ball": v.FrameSet[1], "percent": v.Percent, "valueEvent": v.Callbacks}, _WIDGET
    ),
    "UIEditBox": NodeClass(
        {"background": v.FrameSet[1], **_INSETS, **_SYSTEM_FONT, "fontColor": v.Color4},
        {"inputMode": v.IntegerLabeled, "password": v.Check, "maxLength": v.Integer},
        _each("placeHolder text", v.String),
        _each("textChangedEvent returnEvent", v.Callbacks),
        _WIDGET,
    ),
    "VideoPlayer": NodeClass(
        {"videoFile": v.VideoFile, "frame": v.SkelFrame}, _each("keepAspectRatio fullScreen autoPlay", v.Check)
    ),
    "ParticleSystemQuad": NodeClass({"texture": v.SpriteFrame}, _EMITTER),
    "QVNParticleSystem": NodeClass({"displayFrame": v.SpriteFrame}, _EMITTER),
    "RParticleSystem": NodeClass({"displayFrame": v.SpriteFrame}, particles.PROPERTIES, _BLEND),
    **_each("SkeletonAnimation SkeletonAnimation4", NodeClass(_SKELETON)),
    "VuzBakeNode": NodeClass(
        {"texture": v.SpriteFrame, "bakeDataFile": v.BakeDataFile, "bakeAnimation": v.BakeAnimation}
    ),
    **_each("VUZPolygonClippingNode VUZPolygonClippingNode2", NodeClass(_CLIPPING)),
    "MatteNode": NodeClass({"algorithmType": v.IntegerLabeled}, _BLEND),
    "MatteRenderNode": NodeClass(),
    # Only in ".scene" files.
    "EXControlButton": NodeClass(_CONTROL, _BUTTON),
    "ProgressTimerLoader": NodeClass({"progressFrame": v.SpriteFrame}, _PROGRESS, defaults=_CENTRED),
}

SHORT_CLASS_NAMES = {"Label": "LabelBMFont", "Button": "VUZNodeButton"}

# The names that the game and its SDK register a layer's loader under, which a node's `layer` may give (QCoreHelper,
# the shop, and the house ads). A scene may also give its own name: whoever opens a scene registers it under that.
LAYERS = frozenset("""
    QCoreLayer QCoreBtn QCoreBtnScale LifeValueNode GoldCoinBarUI SkillLevelBtn MLevelLayerVideo UnlimitedLivesTips
    NavgationBar MTipsUI FreeGoldShortcut LevelBoxShortcut WeekendBoxShortcut FirstChargeShortcotUI
    ShopItemUI_A ShopItemUI_C ShopItemUI_D ShopItemUI_F ShopBuyDisplay ShopItems ShopBuyItemUI
    VuzInterstitialAd TarvennTableViewLayer TarvennTableViewCell
""".split())
