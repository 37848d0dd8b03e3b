"""Pins the wire form of scene files: a field that moved would leave stored files unreadable."""

import unittest

from workbench import SCHEMA

# Each field's name, and the bytes of its tag.
TAGS = """
VuzFile header 08 stringCache 12 sequences 1A autoPlaySequenceId 20 root 2A tesmor 32 batchvuz 3A optLans 42
Node className 08 memberVariableTarget 10 memberVariableName 18 animatedProperties 22 properties 2A
    customProperties 32 tesmorKey 40 tesmorName 48 fallbackClassName 50 children AA06
Property name 08 type 10 value 1A
Value intValue 08 floatValue 15 boolValue 18 bytesValue 22 position 2A size 32 spriteframe 3A color3 42 color4fvar 4A
    flip 52 mode 5A block 62 block_control 6A vec2 72 skelframe 7A vec3 8201 color4 8A01 minmaxgradientdata 9201
    minmaxcurvedata 9A01 emissiondata A201 frameset AA01 percent B201 callbacks BA01 localization C201
    materialball CA01 bakeanimation D201 wise DA01 stringValue E201 polygonverts EA01 localizationv2 F201
    spriteframei18n FA01 fonti18n 8202 targetlanguages 8A02 fontstroke 9202 fontoptconfig 9A02 toggleGroupValue A002
Position x 0D y 15 referenceCorner 18 xUnit 20 yUnit 28
Size width 0D height 15 widthUnit 18 heightUnit 20
Vec2 x 0D y 15
Vec3 x 0D y 15 z 1D
PolygonVerts verts 0A
Color3 r 08 g 10 b 18
Color4 r 08 g 10 b 18 a 20
Color4FVar r 0D g 15 b 1D a 25 rVar 2D gVar 35 bVar 3D aVar 45
Flip flipX 08 flipY 10
Blendmode src 08 dst 10
SpriteFrame sheetName 08 frameName 10
FrameSet frames 0A
SkelFrame animation 08 progress 15 loop 18
Percent percentValue 08
Block selectorName 08 targetType 10
BlockControl selectorName 08 targetType 10 controlEvents 18
Callbacks selectorName 08 targetType 10
Sequences duration 0D name 10 sequenceId 18 chainedSequenceId 20 callbackKeyframes 2A soundKeyframes 32
    wiseKeyframes 3A shakeKeyframes 42 shake2Keyframes 4A
SequencePropertyMap sequenceId 08 properties 12
SequenceProperty type 08 name 10 keyframes 1A
Keyframe time 0D easing 12 value 1A equalPoints 22
Easing type 08 opt 12
EasingOpt easing1fopt 0A easing4fopt 12
Easing1fOpt param 0D
Easing4fOpt x1 0D y1 15 x2 1D y2 25
CallbackKeyframe time 0D selectorName 10 targetType 18
SoundKeyframe time 0D soundFile 10 pitch 1D pan 25 gain 2D
WiseKeyframeParam key 0A value 15
WiseKeyframe time 0D bnk_file_name 12 event_name 1A force 20 params 2A volume_offset 30
ShakeKeyframe time 0D vibrateParam1 10 vibrateParam2 18
Shake2Keyframe time 0D vibrationSequence 10
MinMaxCurveData scalar 0D maxcurve 12 mincurve 1A minMaxState 20
AnimationCurveData keyframes 0A preInfinity 10 postInfinity 18
KeyframeData time 0D value 15 inSlope 1D outSlope 25
MinMaxGradientData maxgradient 0A mingradient 12 mincolor 1A maxcolor 22 minMaxState 28
GradientNEWData colorKeys 0A alphaKeys 12
Color3BData time 08 color 12
AlphaData time 08 alpha 10
EmissionData bursts 0A
BurstData time 0D count 10
MaterialBall materialBallPath 0A params 12
BakeAnimation animationName 0A time 15 loop 18
Wise bnkFile 0A eventName 12 force 18 params 22
WiseParam key 0A value 15
LocalizationModel enable 08 useCustomFile 10 customFilePath 1A key 22
LocalizationModelV2 enable 08 lanFile 12 lanKey 1A
SpriteFrameI18n value 0A
FontI18n enable 08 value 12
TargetLanguages lans 0A
FontStroke size 08 color 12
FontOptConfig fontTTF 0A fontSize 15 fontcolor 1A outlineSize 20 outlinecolor 2A
Tesmor isTesmorNode 08 TesmorTrees 12 FuncParamIndexs 1A GlobalMsg 22
Tesmor.TesmorTree treeName 0A treeType 12
Tesmor.FuncParamInfo boolKeys 0A stringKeys 12
BatchVuz frames 0A textures 12
BatchVuz.TextureList textureName 0A
"""

NESTED = {
    "Tesmor.TesmorTree": type(SCHEMA.Tesmor().TesmorTrees["a"]),
    "Tesmor.FuncParamInfo": type(SCHEMA.Tesmor().FuncParamIndexs["a"]),
    "BatchVuz.TextureList": type(SCHEMA.BatchVuz().textures),
}

# A value for each wire type: a varint, one byte of text and a float.
PAYLOADS = {0: b"\x01", 2: b"\x01\x00", 5: b"\x00\x00\x80\x3f"}


class Schema(unittest.TestCase):
    def test_every_tag_reaches_its_field(self):
        for line in TAGS.replace("\n    ", " ").strip().splitlines():
            name, *words = line.split()
            message = NESTED.get(name) or getattr(SCHEMA, name)
            for field, tag in zip(words[::2], map(bytes.fromhex, words[1::2])):
                with self.subTest(message=name, field=field):
                    holds_message = message.DESCRIPTOR.fields_by_name[field].message_type
                    parsed = message.FromString(tag + (b"\x00" if holds_message else PAYLOADS[tag[0] & 7]))
                    self.assertEqual([found.name for found, _ in parsed.ListFields()], [field])

    def test_signs_presence_and_maps(self):
        for message, encoded in [
            (SCHEMA.Sequences(chainedSequenceId=-1), "20 ffffffffffffffffff01"),
            (SCHEMA.Value(toggleGroupValue=-1), "a002 ffffffffffffffffff01"),
            (SCHEMA.BurstData(count=2**32 - 1), "10 ffffffff0f"),
            (SCHEMA.Value(boolValue=False), "18 00"),
            (SCHEMA.Value.FromString(bytes.fromhex("2a00 3200")), "32 00"),
            (SCHEMA.EasingOpt(easing1fopt={}), "0a 00"),
            (SCHEMA.MaterialBall(params={"a": 1}), "12 08 0a0161 150000803f"),
            (SCHEMA.FontI18n(value={"a": 3}), "12 05 0a0161 1003"),
        ]:
            with self.subTest(encoded):
                self.assertEqual(message.SerializeToString(), bytes.fromhex(encoded))
