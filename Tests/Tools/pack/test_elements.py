from workbench import Workbench

FILE = "elements/kinds.yaml"
FIRST = "kind: 1\nmain: true\ntiles: {blue: {attributes: {颜色: 蓝}}}\n---\n"


class Elements(Workbench):
    def test_mistakes_name_their_line(self):
        cases = [
            ("kind: 1\nmain: true\n", 5, "the kind"),
            ("kind: two\nmain: true\n", 5, "expected a whole number for 'kind'"),
            ("kind: 2\nmain: 1\n", 6, "expected true or false"),
            ("kind: 2\nmain: true\narea: [0, 0]\n", 7, "expected a list of offsets"),
            ("kind: 2\nmain: true\npriority: {explod: 3}\n", 7, "explod"),
            ("kind: 2\nmain: true\ntiles: {blue: {}}\n", 7, "the tile"),
            ("kind: 2\nmain: true\nattributes: {颜色: '红,青'}\n", 7, "unknown colour '青'"),
        ]
        for text, line, message in cases:
            with self.subTest(message):
                error = self.error({FILE: FIRST + text})
                self.assertIn(f"{FILE}:{line}: ", error)
                self.assertIn(message, error)
