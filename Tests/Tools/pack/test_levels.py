import itertools

from pack import protos
from pack.build import Pack
from workbench import Workbench

SCHEMA = protos.load(Pack(None, None, None), "Classes", "bubble/data/proto/ProtoLevels.proto")

ELEMENTS = """
kind: 1
main: true
tiles: {blue: {attributes: {颜色: 蓝}}, red: {attributes: {颜色: 红}}, random: {params: {rand_color: "0"}}}
---
{kind: 2, main: false, tiles: {ice: {}}}
---
{kind: 3, main: true, tiles: {balloon: {attributes: {可悬空: 1}}}}
---
{kind: 30001, main: true, tiles: {cage: {covers: [[0, 0], [0, -1], [1, -1]]}}}
"""
HEADER = "moves: 9\nlegend: {I: [red, ice], B: balloon, C: cage}\n---\n"
LEVEL = "levels/campaign/1.level"


def grid(picture):
    """Whole rows from their first cells, with "/" between rows. The top row is a long one."""
    rows = enumerate(picture.split("/"))
    return "".join(" " * (depth % 2) + " ".join(row.ljust(11 - depth % 2, ".")) + "\n" for depth, row in rows)


class Levels(Workbench):
    def setUp(self):
        super().setUp()
        self.build({"elements/all.yaml": ELEMENTS})

    def message(self, kind, name):
        key = itertools.cycle(self.read("level_key.txt").removesuffix(b"\n"))
        return kind.FromString(bytes(a ^ b for a, b in zip(self.read(name), key)))

    def test_compiles_stacks_large_elements_and_the_brief(self):
        header = "mode: rescue\ndifficulty: hard\nshots: r b\nstars: [1, 2, 3]\n" + HEADER
        self.build({LEVEL: header + grid(".C/++/.I//B/?")})

        level = self.message(SCHEMA.Level, "level1.lvdat2")
        self.assertEqual((level.width, level.height, level.staggerIndex), (11, 6, 1))
        self.assertEqual(
            [(cell.gridIndex, cell.tid) for cell in level.bubbles],
            [(0x10000, [3000101]), (0x2FFFE, [102, 201]), (0x2FFFC, [301]), (0x3FFFB, [103])],
        )
        brief = self.message(SCHEMA.LevelBriefInfo, "level.lvbi2").LevelData["level1"].CustomData
        numbers = [brief[name].valInt for name in ("步数", "关卡类型", "关卡难度", "阶段3分数")]
        self.assertEqual(numbers, [9, 1, 1, 3])
        self.assertEqual((brief["射击数组"].valStr, brief["随机颜色数组"].valStr), ("101,100", "101"))

    def test_the_campaign_goes_by_number_and_fixtures_stay_out_of_it(self):
        files = {f"levels/campaign/{n}_x.level": f"moves: {n}\n---\n{grid('r')}" for n in range(1, 11)}
        self.build({**files, "levels/fixtures/test.level": HEADER + grid("b")})
        self.assertEqual(self.read("levels_group.csv").split()[1:], [b'0,"level,1-10",', b'99,"fixture,1-1",'])
        catalogue = self.message(SCHEMA.LevelBriefInfo, "level.lvbi2").LevelData
        self.assertEqual(catalogue["level10"].CustomData["步数"].valInt, 10)
        self.assertIn("expected level 4 next", self.error({"levels/campaign/4_x.level": None}))

    def test_two_fixtures_may_not_share_a_name(self):
        # A test asks for a fixture by its name alone, and would get whichever comes first.
        self.build({"levels/fixtures/test.level": HEADER + grid("b")})
        error = self.error({"levels/fixtures/more/test.level": HEADER + grid("r")})
        self.assertIn(
            "levels/fixtures/test.level:1: error: fixture level 'test' is already defined at "
            "levels/fixtures/more/test.level:1",
            error,
        )

    def test_mistakes_name_their_line(self):
        cases = [
            (HEADER + grid("r/.r"), 5, "nothing holds 'r' in cell 2"),
            (HEADER + grid("r/r" + "." * 10), 5, "expected a space, then 10 cells"),
            (HEADER + grid("r") * 2, 5, "expected a space, then 10 cells"),
            (HEADER + grid("r/x"), 5, "unknown symbol 'x'"),
            (HEADER + grid("Cr/+"), 4, "reaches over the edge"),
            (HEADER + grid("rC/+r"), 4, "expected a '+'"),
            (HEADER + grid("rCC/+++"), 4, "expected a '+'"),
            (HEADER + grid("r/+"), 5, "no element covers"),
            (HEADER + grid("?"), 1, "expected 'pool'"),
            (HEADER + grid("B"), 1, "no coloured bubble"),
            (HEADER.replace("ice", "ise") + grid("r"), 2, "unknown tile 'ise'; expected ice"),
            (HEADER.replace("9", "0") + grid("r"), 1, "from 1 to 999"),
            ("#\nshots: r B\n" + HEADER + grid("r"), 2, "expected a plain colour"),
            ("#\nmode: rescue\n" + HEADER + grid("r"), 2, "nothing to rescue"),
        ]
        for text, line, message in cases:
            with self.subTest(message):
                error = self.error({LEVEL: text})
                self.assertIn(f"{LEVEL}:{line}: ", error)
                self.assertIn(message, error)
