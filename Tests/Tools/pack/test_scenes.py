import math

from workbench import SCHEMA, Workbench, square

SHARED = {
    "sheets/ui/all.svg": square("star") + square("frame", more='slice="1 2"'),
    "scenes/inner.yaml": "root: {custom: {speed: 1.5}}\ntimelines: {idle: {}, on: {}}",
    "macros/m.j2": """{% macro card(picture="star") %}
tag: 1
children:
  - {image: {{ picture }}}
  - {slot: true, tag: 2}
{% endmacro %}
{% macro screen() %}
root: {children: [{use: card, id: card, children: [{slot: true, tag: 3}]}]}
timelines: {in: {card.scale: {0: 0, 1: 1}}}
{% endmacro %}""",
}


class Scenes(Workbench):
    def compile(self, text, file="s.sandove"):
        self.build({**SHARED, "scenes/s.yaml": text})
        self.scene = SCHEMA.VuzFile.FromString(self.read(file))
        self.strings = self.scene.stringCache
        return self.scene

    def properties(self, node):
        return {self.strings[entry.name]: entry.value for entry in node.properties}

    def keys(self, node, timeline=0):
        (tracks,) = (entry.properties for entry in node.animatedProperties if entry.sequenceId == timeline)
        return {self.strings[track.name]: track.keyframes for track in tracks}

    def test_defaults_that_the_format_does_not_have_are_written_out(self):
        scene = self.compile("root: {}\ntimelines: {a: {root.opacity: {0: 0, 0.5: 9}}, b: {next: a}, c: {loop: true}}")
        self.assertEqual((self.strings[0], scene.autoPlaySequenceId), ("", -1))
        self.assertEqual(len(set(self.strings)), len(self.strings))
        self.assertEqual([(s.duration, s.chainedSequenceId) for s in scene.sequences], [(0.5, -1), (0, 0), (0, 2)])
        self.assertEqual(self.keys(scene.root)["opacity"][0].easing.type, 1)
        self.assertEqual(self.properties(scene.root)["opacity"].intValue, 255, "what b and c go back to")

    def test_shorthands(self):
        scene = self.compile("""root:
  layer: ShopItems
  size: full
  children:
    - {size: [100%-8, 30], image: frame, at: [50%, 100%-6], outlet: back}
    - {class: Button, size: [4, 4], click: onButtonClick, sound: tap}
    - {scene: inner, custom: {speed: 2.5}, animate: {a: {play: on}}}
timelines: {first: {}, a: {autoplay: true, calls: {1: onCallFunc}, events: {0.5: boom}}}""")
        nine, button, inner = scene.root.children
        names = [self.strings[i] for i in (scene.root.className, scene.root.fallbackClassName, nine.className)]
        self.assertEqual(names, ["ShopItems", "QCoreLayer", "Scale9Sprite"])
        self.assertEqual((nine.memberVariableTarget, self.strings[nine.memberVariableName]), (1, "back"))

        values = self.properties(nine)
        self.assertEqual(list(values)[:6], "spriteFrame insetLeft insetTop insetRight insetBottom preferedSize".split())
        frame = values["spriteFrame"].spriteframe
        self.assertEqual((self.strings[frame.sheetName], self.strings[frame.frameName]), ("ui.plist", "frame.png"))
        self.assertEqual(values["insetBottom"].floatValue, 2)
        self.assertEqual(values["preferedSize"].size, SCHEMA.Size(width=8, height=30, widthUnit=3))
        self.assertEqual(values["position"].position, SCHEMA.Position(x=50, y=6, referenceCorner=1, xUnit=2))

        click = self.properties(button)["controlEvent"].block_control
        self.assertEqual((self.strings[click.selectorName], click.targetType, click.controlEvents), ("onButtonClick", 1, 32))
        self.assertEqual(self.keys(inner, 1)["animation"][0].value.intValue, 1)
        self.assertEqual(scene.autoPlaySequenceId, 1)
        self.assertEqual([(k.time, k.targetType) for k in scene.sequences[1].callbackKeyframes], [(0.5, 3), (1, 1)])

    def test_an_easing_is_stored_with_the_key_before_it(self):
        track = "{0: 0, 1 backOut: 1, 2 easeIn 3: 2, 3 step: 3, 4 quintInOut: 4, 5 bezier 0 0.5 1 1: 5}"
        keys = self.keys(self.compile("root: {}\ntimelines: {a: {root.rotation: %s}}" % track).root)["rotation"]
        self.assertEqual(
            [(key.time, key.value.floatValue, key.easing.type) for key in keys],
            [(0, 0, 12), (1, 1, 2), (2, 2, 1), (3, 2, 0), (3, 3, 34), (4, 4, 35), (5, 5, 1)],
        )
        self.assertEqual((keys[1].easing.opt.easing1fopt.param, keys[5].easing.opt.easing4fopt.y1), (3, 0.5))

    def test_a_path_is_walked_at_an_even_pace(self):
        text = "name: s.vuzanim\nroot: {}\ntimelines: {a: {root.at: {0: [0, 0], 1 via 50 200: [100, 0]}}}"
        points = [(p.x, p.y) for p in self.keys(self.compile(text, "s.vuzanim").root)["position"][0].equalPoints]
        self.assertEqual((points[0], points[-1]), ((0, 0), (100, 0)))
        self.assertAlmostEqual(max(y for _, y in points), 100, delta=0.1)
        steps = [math.dist(a, b) for a, b in zip(points, points[1:])]
        self.assertLess(max(steps) / min(steps), 1.05)

    def test_macros_nest_and_take_what_their_user_adds(self):
        text = """{% for n in [7, 8] %}
---
{name: s{{ n }}, use: screen, root: {tag: 9}, children: [{tag: {{ n }}}], timelines: {in: {card.rotation: 5}}}
{% endfor %}"""

        def tags(node):
            tag = self.properties(node).get("tag")
            return [tag.intValue if tag else 0, *map(tags, node.children)]

        root = self.compile(text, "s8.sandove").root
        self.assertEqual(tags(root), [9, [1, [0], [2, [3, [8]]]]])
        self.assertEqual(set(self.keys(root.children[0])), {"scale", "rotation"})

    def test_particle_tree_and_batch_blocks(self):
        scene = self.compile("""name: s.batchsandove
root:
  children:
    - {class: RParticleSystem, key: fx, image: star, InitialModuleSize: [1, 3], SizeModuleCurve: {0: 0, 0.5: 1},
       ColorModuleGradient: {0: 0xff0000, 1: "#ffffff00"}, EmissionModuleBurst: {0.25: 12}}
    - {class: SpriteI18n, spriteFrameI18n: {en: frame}}
trees: {open: {func: show, bools: [fast]}}""", "s.batchsandove")
        values = self.properties(scene.root.children[0])
        size = values["InitialModuleSize"].minmaxcurvedata
        self.assertEqual((size.minMaxState, size.mincurve.keyframes[0].value, size.maxcurve.keyframes[0].value), (3, 1, 3))
        self.assertEqual(values["SizeModuleCurve"].minmaxcurvedata.maxcurve.keyframes[0].outSlope, 2)
        alphas = values["ColorModuleGradient"].minmaxgradientdata.maxgradient.alphaKeys
        self.assertEqual([(key.time, key.alpha) for key in alphas], [(0, 255), (65535, 0)])
        self.assertEqual(self.strings[scene.root.children[0].tesmorKey], "fx")
        self.assertEqual(scene.tesmor.TesmorTrees["open"].treeName, "show")
        self.assertEqual(scene.tesmor.FuncParamIndexs["show"].boolKeys, ["fast"])
        self.assertEqual(scene.batchvuz.frames["ui.plist"].textureName, ["frame.png", "star.png"])

    def test_mistakes_name_their_line(self):
        self.build(SHARED)
        # The loop makes the expanded text longer than its source.
        start = "{% for i in range(5) %}\n{% endfor %}\nroot:\n  children:\n    - {id: a}\n"
        for rest, message in [
            ("    - {class: Sprit}", "unknown class 'Sprit'; expected Sprite"),
            ("    - {layer: GoldCoinBarUi}", "unknown layer class 'GoldCoinBarUi'; expected GoldCoinBarUI"),
            ("    - {image: star, opacty: 1}", "unknown Sprite property 'opacty'; expected opacity"),
            ("    - {image: moon}", "unknown image 'moon'"),
            ("    - {font: bold}", "unknown font 'bold'"),
            ("    - {scene: outer}", "unknown scene 'outer'"),
            ("    - {scene: s}", "a scene contains itself: s > s"),
            ("    - {scene: inner, custom: {sped: 1}}", "unknown custom property 'sped'"),
            ("    - {use: cart}", "unknown macro 'cart'"),
            ("    - {opacity: 256}", "expected a whole number from 0 to 255"),
            ("    - {at: center}", "center is measured against the parent, which has no size"),
            ("    - {tag: 1, tag: 2}", "'tag' is given twice"),
            ("    - {tag: [1}", "did not find expected"),
            ("    - {animate: {in: {scale: 1}}}", "unknown timeline 'in'"),
            ("timelines: {t: {next: u}}", "unknown timeline 'u'"),
            ("timelines: {t: {b.scale: 1}}", "unknown node 'b'"),
            ("timelines: {t: {a.tag: 1}}", "unknown Node track 'tag'"),
            ("timelines: {t: {a.scale: {0: 0, 1 backout: 1}}}", "unknown easing 'backout'; expected backOut"),
            ("timelines: {t: {a.at: [5%, 0]}}", "expected the units"),
            ("timelines: {t: {duration: 1, a.scale: {0: 0, 2: 1}}}", "this lies after"),
        ]:
            with self.subTest(rest):
                self.assertIn(f"scenes/s.yaml:6: error: {message}", self.error({"scenes/s.yaml": f"{start}{rest}\n"}))

        lines = self.error({"scenes/s.yaml": start + "    - {use: card, picture: moon}\n"}).splitlines()
        self.assertIn("macros/m.j2:4: error: unknown image 'moon'", lines[0])
        self.assertEqual(lines[1], "scenes/s.yaml:6: note: used from here")
