import plistlib
import re

from pack import imaging
from workbench import Workbench, square


def integers(text):
    return [int(number) for number in re.findall(r"-?\d+", text)]


class Pictures(Workbench):
    def test_a_trimmed_frame_goes_back_where_it_was_drawn(self):
        dot = '<svg id="dot" width="40" height="30"><rect x="25" y="4" width="5" height="3" fill="#00f"/></svg>'
        self.build({"sheets/s/all.svg": dot + '<svg id="nine" width="20" height="20" slice="4"/>'})
        sheet = plistlib.loads(self.read("s.plist"))
        page, frame = imaging.decode(self.read("s.png")), sheet["frames"]["dot.png"]
        self.assertEqual(integers(sheet["metadata"]["size"]), list(page.size))
        self.assertEqual((frame["spriteSourceSize"], frame["scaleRatio"]), ("{80,60}", 2))

        x, y, width, height = integers(frame["textureRect"])
        offset_x, offset_y = integers(frame["spriteOffset"])
        left, top = 40 + offset_x - width / 2, 30 - offset_y - height / 2
        box = page.crop((x, y, x + width, y + height)).getbbox()
        self.assertLess(width, 20)
        self.assertEqual((left + box[0], top + box[1], left + box[2], top + box[3]), (50, 8, 60, 14))
        self.assertEqual(sheet["frames"]["nine.png"]["spriteSize"], "{40,40}", "a nine-slice is not trimmed")

    def test_frames_of_a_table_keep_their_colour_one_pixel_beyond_their_edge(self):
        self.build({
            "sheets/s/sheet.yaml": "{scale: 1, format: webp}",
            "sheets/s/all.svg": "{% for i in range(40) %}" + square("f{{ i }}", "rgb({{ i }},0,9)") + "{% endfor %}",
            "images/single.webp.svg": '<svg width="6" height="4"/>',
        })
        page, frames = imaging.decode(self.read("s.webp")), plistlib.loads(self.read("s.plist"))["frames"]
        for i in range(40):
            x, y, width, height = integers(frames[f"f{i}.png"]["textureRect"])
            self.assertEqual(page.crop((x - 1, y - 1, x + width + 1, y + height + 1)).getcolors(), [(100, (i, 0, 9, 255))])
        self.assertEqual(imaging.decode(self.read("single.webp")).size, (6, 4))

    def test_fonts_hold_the_characters_in_use_at_the_sizes_in_use(self):
        self.build({
            "fonts/f.yaml": "f: {size: 10, color: 0xff0000, outline: 0.1, outlineColor: 0x0000ff}",
            "texts/t.csv": "id,English,Chinese\n1,é,好\n2,Bad,坏\n",  # The label shows 好 in Chinese.
            "scenes/s.yaml": "root: {children: [{font: f, size: 20, text: é}]}",
        })
        self.assertRegex(self.read("f.fnt").decode(), r"^info .* size=20 .* scaleRatio=2\n")
        lines = self.read("f@20.fnt").decode().splitlines()
        glyphs = {chr(numbers[0]): numbers[1:5] for numbers in (integers(line) for line in lines if line.startswith("char "))}
        self.assertLessEqual(set("好é "), set(glyphs))
        self.assertFalse(set("坏A9") & set(glyphs), "code cannot find the label to write on it")

        x, y, width, height = glyphs["好"]
        self.assertGreater(width, 40, "wider than the box that the first face has for what it lacks")
        glyph = imaging.decode(self.read("f@20.page.png")).crop((x, y, x + width, y + height))
        self.assertLessEqual({(255, 0, 0, 255), (0, 0, 255, 255)}, set(glyph.getdata()))
