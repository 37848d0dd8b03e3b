import re

from workbench import Workbench

TEXTS = "id,English,Chinese,Arabic\n1,Good!,不错！,جيد!\n2,Quit,退出,خروج\n"
FONTS = "praise: {size: 10}\nbutton: {size: 10, texts: [2], characters: ★}\n"


def scene(*labels):
    return "root: {children: [" + ", ".join(labels) + "]}\n"


class Fonts(Workbench):
    def compile(self, *labels, fonts=FONTS):
        names = self.build({"texts/t.csv": TEXTS, "fonts/f.yaml": fonts, "scenes/s.yaml": scene(*labels)})
        return [name.removeprefix("bin/") for name in names if name.startswith("bin/") and ".page." in name]

    def held(self, font):
        return {chr(int(code)) for code in re.findall(r"^char id=(\d+)", self.read(font).decode(), re.M)}

    def page(self, font):
        return re.search(r'^page id=0 file="([^"]+)"', self.read(font).decode(), re.M)[1]

    def test_a_font_holds_what_its_labels_show_in_every_language_and_what_code_writes(self):
        self.compile("{font: praise, size: 12, text: Good!}", "{font: button, size: 14, text: Play, outlet: go}")
        joined_jeem = "\ufe9f"  # The first form of the Arabic letter in "جيد".
        praise, button = self.held("praise@12.fnt"), self.held("button@14.fnt")
        self.assertLessEqual({*"Good!不错！جيد", joined_jeem}, praise)
        self.assertFalse({*"退出خ★0x"} & praise, "another font's texts, or numbers on a label that code cannot find")
        self.assertLessEqual({*"Quit退出خروج★Play0123456789+-%x"}, button, "on a label that code can find")
        self.assertLessEqual({*"退出★0x"}, self.held("button.fnt"), "code opens a font by the style's name")
        self.assertFalse({*"不错退出★"} & self.held("praise.fnt"))
        self.assertLessEqual({*"0123456789+-%x"}, self.held("praise.fnt"))

    def test_a_style_that_code_never_writes_on_holds_only_what_its_labels_show(self):
        self.compile("{font: praise, text: Good!, id: word}", fonts="praise: {size: 10, fromCode: false}\n")
        held = self.held("praise.fnt")
        self.assertLessEqual({*"Good!不错！"}, held)
        self.assertFalse({*"0123456789+-%xQ"} & held, "no numbers or signs, though the font has the style's name")

    def test_code_texts_go_only_where_code_can_reach(self):
        self.compile("{font: button, size: 14, text: Play}")
        self.assertFalse({*"退出★"} & self.held("button@14.fnt"))

    def pages(self, font):
        """The page of each glyph, by its file name."""
        text = self.read(font).decode()
        files = dict(re.findall(r'^page id=(\d+) file="([^"]+)"', text, re.M))
        return {chr(int(code)): files[page] for code, page in re.findall(r"^char id=(\d+) .* page=(\d+)", text, re.M)}

    def test_names_of_one_style_at_one_size_share_their_pages(self):
        pages = self.compile("{font: praise, size: 10, text: Good!}", "{font: praise, size: 12, text: Quit}")
        first_pages = sorted(page for page in pages if page.count(".") == 2)
        self.assertEqual(first_pages, ["button.page.png", "praise.page.png", "praise@12.page.png"])
        self.assertEqual(self.page("praise@10.fnt"), "praise.page.png")
        self.assertEqual(self.read("praise@10.fnt"), self.read("praise.fnt"))
        self.assertLessEqual({*"不错"}, self.held("praise.fnt"), "the twins hold what either shows")
        self.assertFalse({*"不错"} & self.held("praise@12.fnt"))

    def test_chinese_and_arabic_glyphs_lie_on_pages_of_their_own(self):
        self.compile("{font: praise, size: 12, text: Good!}", "{font: button, size: 14, text: Play}")
        pages = self.pages("praise@12.fnt")
        self.assertEqual({pages[c] for c in "Good!"}, {"praise@12.page.png"})
        self.assertEqual({pages[c] for c in "不错！"}, {"praise@12.han.page.png"})
        self.assertEqual({pages[c] for c in "\ufe9f\ufef4\ufeaaجيد"}, {"praise@12.arabic.page.png"})
        self.assertEqual(set(self.pages("button@14.fnt").values()), {"button@14.page.png"}, "no empty pages")

    def test_mistakes(self):
        cases = [
            ("a: {texts: [9]}", "no text has an id from 9 to 9"),
            ("a: {texts: [1-x]}", "expected a text id or a range of them"),
            ("a: {characters: ★, fromCode: false}", "a style whose `texts` or `characters` code writes needs fromCode"),
        ]
        for fonts, message in cases:
            with self.subTest(fonts):
                self.assertIn(message, self.error({"texts/t.csv": TEXTS, "fonts/f.yaml": fonts}))
