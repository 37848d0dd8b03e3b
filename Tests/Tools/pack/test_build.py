import json

from pack import seal
from workbench import Workbench, square


class Building(Workbench):
    def test_writes_only_what_changed_and_removes_what_went(self):
        self.build({"sheets/a/x.svg": square("x"), "sheets/b/y.svg": square("y"), "scenes/s.yaml": "root: {children: [{image: x}]}"})
        self.assertEqual(self.build({}), [])

        jobs = self.folder / "pack.cache/jobs"
        before = {path: path.stat().st_mtime_ns for path in jobs.iterdir()}
        self.assertEqual(self.build({"sheets/b/y.svg": square("y", "blue")}), ["bin/b.png"])
        redone = [path for path in jobs.iterdir() if before.get(path) != path.stat().st_mtime_ns]
        self.assertEqual(len(redone), 3, "one file split, one picture drawn, one sheet packed")

        # The scene's own source stays the same, but its picture now lies in another sheet.
        moved = self.build({"sheets/a/x.svg": None, "sheets/b/x.svg": square("x")})
        self.assertEqual(moved, ["bin/b.plist", "bin/b.png", "bin/res.json", "bin/s.sandove"])
        self.assertFalse((self.output / "bin/a.plist").exists())
        self.assertEqual(json.loads(self.read("res.json")), {"image": [], "plist": ["b.plist"], "others": []})

        (self.output / "bin/b.png").unlink()
        self.assertEqual(self.build({}), ["bin/b.png"])

    def test_a_changed_macro_reaches_its_users_and_a_failure_is_not_forgotten(self):
        macros = {"macros/a.j2": "{% macro row() %}1,{{ amount }}{% endmacro %}", "macros/b.j2": "{% set amount = 2 %}"}
        self.build({**macros, "tables/t.csv.j2": "id,n\n{% if true %}\n{{ row() }}\n{% endif %}\n"})
        self.build({"macros/b.j2": "{% set amount = 3 %}"})
        self.assertEqual(self.read("t.csv"), b"id,n\n1,3\n")
        self.assertIn("'amount' is undefined", self.error({"macros/b.j2": ""}))
        self.assertIn("'amount' is undefined", self.error({}))

    def test_texts_merge_by_id_and_language(self):
        self.build({"texts/a.csv": 'id,English\n10,"Yes, go"\n', "texts/b.csv": "id,Chinese,English\n2,好,OK\n10,走\n"})
        self.assertEqual(self.read("text.csv").decode(), 'id-int32,English-string,Chinese-string\n2,OK,好\n10,"Yes, go",走\n')

    def test_mistakes_name_their_line(self):
        self.build({"texts/a.csv": "id,English\n1,One\n", "sheets/a/x.svg": square("x"), "tables/t.csv": "id\n"})
        for name, text, message in [
            ("texts/b.csv", "id,English\n\n1,Uno\n", "3: error: the text '1 in English' is already defined at texts/a.csv:2"),
            ("tables/u.csv", "id,a\n#rem x,y,z\n1,x,y\n", "3: error: 3 cells"),
            ("tables/u.json", '{\n"a": 1,\n}', "3: error: Expecting property name"),
            ("files/Tesmor_BT/t.xml", "<tree>\n<sequence>\n</tree>\n", "3: error: not well-formed XML: mismatched tag"),
            ("tables/z/t.csv", "id\n", "1: error: the file 'bin/t.csv' is already defined"),
            ("sheets/b/y.svg", "\n" + square("x"), "2: error: the picture 'x' is already defined at sheets/a/x.svg:1"),
            ("sheets/b/y.svg", "{% for i in range(9) %}\n{% endfor %}\n<svg><g></svg>\n", "3: error: mismatched tag"),
            ("sheets/b/y.svg", "\n{% for %}", "2: error: "),
            ("scenes/s.yaml", "name: ../../s\nroot: {}\n", "1: error: 'bin/../../s.sandove' lies outside the pack"),
        ]:
            with self.subTest(text):
                self.assertIn(f"{name}:{message}", self.error({name: text}))
            (self.source / name).unlink()

    def test_sealed_files_are_found_through_the_index(self):
        self.build({"tables/表.csv": "id\n" + "1\n" * 300})
        seal.seal(self.output, self.folder / "sealed", "com.example.app")

        def opened(name):
            data = (self.folder / "sealed" / name).read_bytes()
            return bytes(a ^ b for a, b in zip(data, seal.key_stream(b"com.example.app", len(data))))

        index = json.loads(opened("bin/Data/mainData"))
        stored = index["path"]["bin/表.csv"]["fileName"]
        self.assertIn(stored, index["decode"])
        self.assertEqual(opened(stored), self.read("表.csv"))
        self.assertNotEqual((self.folder / "sealed" / stored).read_bytes(), self.read("表.csv"))
