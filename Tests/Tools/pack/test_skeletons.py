from workbench import Workbench, square

ATLAS = {"sheets/s/all.svg": square("pic") + square("other"), "skeletons/atlases.yaml": "look: [s]\n"}
ARM = """atlas: look
bones:
  - {name: root}
  - {name: arm, parent: root, at: [3, 4]}
slots:
  - {name: hand, bone: arm, attachment: pic}
skins:
  default: {hand: {pic: {}, glove: {path: other, size: [2, 3]}}}
events: {clap: {audio: sounds/clap}}
animations:
  wave: {bones: {arm: {rotate: {0: 0, 0.5 stepped: 30, 1: 0}}}, events: {0.5: clap}, drawOrder: {0.2: [hand]}}
"""


class Skeletons(Workbench):
    def test_a_skeleton_and_its_atlas(self):
        self.build({**ATLAS, "skeletons/arm.yaml": ARM})
        skel = self.read("arm.skel")
        self.assertEqual(skel[:8], b"BSKL\x01\x00\x00\x00")
        self.assertIn(b"sounds/clap", skel)
        atlas = self.read("look.atlas").decode().splitlines()
        self.assertEqual(atlas[0], "page\ts.png")
        self.assertEqual(sorted(line.split("\t")[1] for line in atlas[1:]), ["other", "pic"])
        # A frame of 8 points is 16 pixels, and the attachment takes the region's size in points.
        self.assertTrue(all(line.split("\t")[9:] == ["16", "16"] for line in atlas[1:]))

    def test_mistakes_name_their_line(self):
        cases = {
            "unknown bone": (ARM.replace("parent: root", "parent: hip"), "arm.yaml:4: error: unknown bone 'hip'"),
            "missing region": (ARM.replace("path: other", "path: gone"), "unknown region 'gone'"),
            "key past the end": (ARM.replace("wave: {", "wave: {duration: 0.8, "), "within its 0.8 s"),
            "setup attachment in no skin": (ARM.replace("attachment: pic", "attachment: hat"), "to hold 'hat'"),
        }
        for what, (text, message) in cases.items():
            with self.subTest(what):
                self.assertIn(message, self.error({**ATLAS, "skeletons/arm.yaml": text}))
