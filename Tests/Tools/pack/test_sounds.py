import json

from workbench import Workbench

STEP = "{instrument: wood, notes: [0], ring: 0.05}"


class Sounds(Workbench):
    def bank(self):
        """The events of Main.bnk, and the blocks of Main.txt by their headers' first two words."""
        data = self.read("res_sound/Main.bnk")
        events = json.loads(data.split(b"\n")[1])
        blocks = {}
        for block in self.read("res_sound/Main.txt").decode().split("\n\n"):
            header, *lines = block.strip("\n").split("\n")
            blocks[" ".join(header.split()[:2])] = [line.split("\t")[1:] for line in lines]
        return events, blocks

    def test_a_switch_or_a_state_chooses_a_clip_and_the_text_file_lists_them(self):
        self.build({
            "sounds/a.yaml": f"""
Step: {{switch: Surface, variants: [0, 4], cases: [Grass, Gravel], layers: [{STEP}]}}
Rain: {{state: Weather, cases: [Wet], layers: [{STEP}]}}
Hit: {{parameters: [Pan], layers: [{STEP}]}}
Tap: {{parameters: [Pan], layers: [{STEP}]}}
"""})
        events, blocks = self.bank()
        self.assertEqual(events["Step"]["switch"], "Surface")
        self.assertEqual([clip["case"] for clip in events["Step"]["clips"]], ["Grass", "Gravel"])
        self.assertEqual(events["Rain"]["clips"][0]["case"], "Wet")
        self.assertNotIn("cases", events["Step"])

        self.assertEqual(list(blocks), ["Event ID", "Switch Group", "Switch ID", "State Group", "State ID", "Game Parameter"])
        self.assertEqual([line[1] for line in blocks["Event ID"]], ["Step", "Rain", "Hit", "Tap"])
        self.assertEqual(blocks["Switch Group"][0][1:], ["Surface", "/Surface", "Step"])
        self.assertEqual([line[1:] for line in blocks["Switch ID"]], [["Grass", "Surface"], ["Gravel", "Surface"]])
        self.assertEqual([line[1:] for line in blocks["State ID"]], [["Wet", "Weather"]])
        self.assertEqual(blocks["Game Parameter"][0][1:], ["Pan", "/Pan", "Hit,Tap"], "owners in file order")

    def test_a_choice_needs_one_case_for_each_variant(self):
        for recipe, message in [
            (f"{{switch: S, variants: [0, 2], cases: [a], layers: [{STEP}]}}", "a case for each variant"),
            (f"{{switch: S, layers: [{STEP}]}}", "goes with its cases"),
            (f"{{switch: S, state: T, cases: [a], layers: [{STEP}]}}", "not both"),
            (f"{{state: 'Rainy day', cases: [a], layers: [{STEP}]}}", "without blanks"),
        ]:
            with self.subTest(recipe):
                self.assertIn(message, self.error({"sounds/a.yaml": f"E: {recipe}\n"}))
