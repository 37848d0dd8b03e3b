#include <gmock/gmock.h>

#include "bubble/board/BsElementMetaMgr.h"
#include "bubble/board/BsTiledToElementCfg.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

using engine::Vec2;
using support::writeAsset;

namespace {

void writeKinds() {
    writeAsset("rt_element_attri_list.csv", "id-int32,name-string\n1,血量\n");
    writeAsset("rt_element.csv",
               "id-int32,anim_level-int32,priority_def_event-int32,priority_t5-int32,cfg-string\n"
               "7,3,4,9,good.json\n8,1,0,0,list.json\n9,1,0,0,odd.json\n11,1,0,0,far.json\n");
    writeAsset(
        "good.json",
        R"({"主元素": 1, "占用网格": "1,0,0,-1,2", "属性": {"颜色": "红,浅蓝", "血量": 2}, "初始参数": {"a": 1, "b": 1}})");
    writeAsset("list.json", "[1]");
    writeAsset("odd.json", R"({"主元素": 1, "属性": "红"})");
    // Offsets that no cell index can hold, among two that it can.
    writeAsset("far.json", R"({"主元素": 1, "占用网格": "0,0,1000000000,0,2,-32768,0,32768,-40000,1"})");
}

}  // namespace

TEST(BsElementMetaMgr, ReadsTemplatesAndNamesMalformedFiles) {
    writeKinds();
    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    const BsElementInitParams params = meta.getInitParams(7);
    EXPECT_EQ(params.animLevel, 3);
    EXPECT_EQ(params.defaultEventPriority, 4);
    EXPECT_EQ(params.eventPriorities.at(BsEventType::MatchColor), 9);
    EXPECT_EQ(params.eventPriorities.at(BsEventType::Explode), 0);
    EXPECT_THAT(params.occupiedGrid, testing::ElementsAre(Vec2(1, 0), Vec2(0, -1)));
    EXPECT_EQ(params.attributes.at("颜色").value, 130);
    EXPECT_TRUE(params.attributes.at("主元素").enabled);
    EXPECT_TRUE(meta.existAttribute("血量"));

    // A malformed file gives its kind nothing, not even a cell to cover: none of its elements can be made. A kind
    // that the table lacks has no template.
    for (const char* file : {"list.json", "odd.json"}) EXPECT_EQ(log.count(file), 2) << file;
    for (int tid : {8, 9}) {
        try {
            meta.getInitParams(tid);
            ADD_FAILURE() << tid;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(fmt::format("(row {} of rt_element.csv names it)", tid)));
        }
    }
    EXPECT_EQ(meta.getTemplateParams(9).animLevel, 1);
    EXPECT_TRUE(meta.getInitParams(10).attributes.empty());

    // The cell that a cell's index holds is kept, however far off; it is named as one that the element's own cell
    // does not join.
    EXPECT_THAT(meta.getInitParams(11).occupiedGrid, testing::ElementsAre(Vec2(0, 0), Vec2(2, -32768)));
    EXPECT_EQ(log.count("far.json"), 2);
}

TEST(BsElementMetaMgr, AKindWithoutItsMainMarkIsRefusedByAMessageNamingItsFile) {
    // Such as a tile's file saved under a kind's name: the other kinds are still read.
    writeAsset("rt_element.csv", "id-int32,cfg-string\n7,plain.json\n8,other.json\n");
    writeAsset("plain.json", R"({"主要元素": 1, "属性": {}})");
    writeAsset("other.json", R"({"主元素": 1, "占用网格": "0,0"})");
    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    EXPECT_EQ(log.count(R"('plain.json' has no "主元素")"), 1);
    try {
        meta.getInitParams(7);
        ADD_FAILURE() << "the kind was made";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(R"(the element file 'plain.json' has no "主元素")"));
    }
    EXPECT_EQ(meta.getInitParams(8).occupiedGrid.size(), 1u);
}

TEST(BsElementMetaMgr, RefusesAKindOfNoCellAndATileOfAKindThatTheTableLacksWithALineNamingTheFiles) {
    // An element of no cell is held by nothing, and the first shot brings the whole board down: a free win.
    const struct {
        const char* area;  ///< null for none
        bool refused;
    } kinds[] = {
        {nullptr, true}, {"", true},        {"0", true},    {"x,y", true},          {"-1,1e300", true},
        {"0.5,0", true}, {"0,40000", true}, {"0,0", false}, {" 1, -1 ,x,0", false},  // one whole cell among one that is
                                                                                     // not
    };
    std::string table = "id-int32,cfg-string\n", tiles = "id-int32,elm_tid-int32,cfg-string\n";
    for (size_t i = 0; i < std::size(kinds); ++i) {
        table += fmt::format("{},kind{}.json\n", i + 1, i + 1);
        tiles += fmt::format("{},{},tile.json\n", i + 1, i + 1);
        const std::string area = kinds[i].area ? fmt::format(R"(, "占用网格": "{}")", kinds[i].area) : "";
        writeAsset(fmt::format("kind{}.json", i + 1), fmt::format(R"({{"主元素": 1{}}})", area));
    }
    // Tiles of kinds that the table has no row for: a kind made up, and one past every id.
    tiles += "100,99999,tile.json\n101,2147483647,tile.json\n";
    writeAsset("rt_element.csv", table);
    writeAsset("tiles.csv", tiles);
    writeAsset("tile.json", R"({"属性": {"颜色": "红"}})");
    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    const BsTiledToElementCfg cfg("tiles.csv");
    const auto refusal = [](const auto& make) -> std::string {
        try {
            make();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    };
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].area ? kinds[i].area : "none");
        const int kind = static_cast<int>(i + 1);
        const std::string file = fmt::format("'kind{}.json'", kind);
        BsElementInitParams params;
        const std::string made = refusal([&] { meta.getInitParams(kind); });
        const std::string tiled = refusal([&] { cfg.getInitParams(kind, params); });
        if (kinds[i].refused) {
            EXPECT_THAT(made, testing::HasSubstr(file + R"( gives no cell in "占用网格")"));
            EXPECT_THAT(tiled, testing::HasSubstr(fmt::format("'tile.json' is of kind {}, whose file {}", kind, file)));
        } else {
            EXPECT_EQ(made + tiled, "");
            EXPECT_EQ(params.occupiedGrid.size(), 1u);
        }
    }
    for (const int tile : {100, 101}) {
        BsElementInitParams params;
        EXPECT_THAT(refusal([&] { cfg.getInitParams(tile, params); }),
                    testing::MatchesRegex(fmt::format(".*'tile.json' is of kind [0-9]+ \\(row {} of tiles.csv\\), "
                                                      "which rt_element.csv has no row for",
                                                      tile)));
    }
}

TEST(BsElementMetaMgr, ThePlainBubbleWhichEveryShotIsCoversItsOwnCellAlone) {
    // A plain bubble that covered its neighbour would hang off it, and a board of them would fall at the first shot.
    const struct {
        const char* area;
        bool refused;
    } cases[] = {{"-1,0", true}, {"0,-1", true}, {"0,0,1,0", true}, {" 0, 0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        support::runInChildProcess([&] {
            writeAsset("rt_element.csv", "id-int32,cfg-string\n1,plain.json\n");
            writeAsset("plain.json", fmt::format(R"({{"主元素": 1, "占用网格": "{}"}})", c.area));
            std::string line;
            try {
                BsElementMetaMgr::getInstance()->getInitParams(1);
            } catch (const std::runtime_error& error) {
                line = error.what();
            }
            if (c.refused) {
                EXPECT_THAT(
                    line, testing::HasSubstr(fmt::format(
                              R"('plain.json' gives "占用网格" as "{}", where kind 1, which every shot is)", c.area)));
            } else {
                EXPECT_EQ(line, "");
            }
        });
    }
}

TEST(BsTiledToElementCfg, APlainBubblesTileGivesItsOwnColour) {
    // Without one the kind's blue would stand in: a yellow bubble turned blue makes another level, won at once.
    writeAsset("rt_element.csv", "id-int32,cfg-string\n1,plain.json\n");
    writeAsset("plain.json", R"({"主元素": 1, "占用网格": "0,0", "属性": {"颜色": "蓝"}})");
    const struct {
        const char* json;
        bool refused;
    } tiles[] = {
        {R"({"属性": {"颜色": "黄"}})", false},
        {R"({"初始参数": {"rand_color": ""}})", false},
        {R"({"属性": {}})", true},
        {R"({"属性": {"颜色": "x"}})", true},
        {"[]", true},  // malformed, so it gives nothing
    };
    std::string table = "id-int32,elm_tid-int32,cfg-string\n";
    for (size_t i = 0; i < std::size(tiles); ++i) {
        table += fmt::format("{},1,tile{}.json\n", i + 1, i + 1);
        writeAsset(fmt::format("tile{}.json", i + 1), tiles[i].json);
    }
    writeAsset("tiles.csv", table);
    const BsTiledToElementCfg cfg("tiles.csv");
    for (size_t i = 0; i < std::size(tiles); ++i) {
        SCOPED_TRACE(tiles[i].json);
        BsElementInitParams params;
        std::string line;
        try {
            cfg.getInitParams(static_cast<int>(i + 1), params);
        } catch (const std::runtime_error& error) {
            line = error.what();
        }
        if (tiles[i].refused) {
            EXPECT_THAT(line, testing::HasSubstr(
                                  fmt::format("'tile{}.json' gives a plain bubble no colour of its own", i + 1)));
            EXPECT_THAT(line, testing::HasSubstr(fmt::format("row {} of tiles.csv", i + 1)));
        } else {
            EXPECT_EQ(line, "");
        }
    }
}

TEST(BsTiledToElementCfg, LaysATileOverItsKind) {
    writeKinds();
    writeAsset("tiles.csv", "id-int32,elm_tid-int32,cfg-string\n1,7,green.json\n2,0,green.json\n3,7,missing.json\n");
    writeAsset("green.json", R"({"属性": {"颜色": "绿"}, "初始参数": {"b": "tile"}})");
    const support::LogCapture log;
    const BsTiledToElementCfg tiles("tiles.csv");

    BsElementInitParams params;
    EXPECT_EQ(tiles.getInitParams(1, params), 7);
    EXPECT_EQ(params.attributes.at("颜色").value, 8);
    EXPECT_EQ(params.attributes.at("血量").value, 2.0);
    EXPECT_EQ(params.initialParams, (BsValueMap{{"a", 1.0}, {"b", "tile"}}));

    EXPECT_EQ(tiles.getInitParams(3, params), 7);
    EXPECT_EQ(tiles.getInitParams(4, params), -1);
    EXPECT_EQ(params.attributes.at("颜色").value, 130);
    EXPECT_EQ(tiles.getInitParams(2, params), 0);
    EXPECT_EQ(params.attributes.at("颜色").value, 8);
    EXPECT_EQ(params.animLevel, 3);
}

TEST(BsElementMetaMgr, ClampsNumbersAndNamesWordsThatPlayCannotTakeWithALineNamingTheFile) {
    const struct {
        const char* file;
        const char* name;
        bool attribute;
        double read;
        int lines;
    } cases[] = {
        {R"({"属性": {"butterfly_count": 1000000000}})", "butterfly_count", true, 440, 1},  // what the board shows
        {R"({"属性": {"butterfly_count": -5}})", "butterfly_count", true, 0, 1},
        {R"({"属性": {"butterfly_count": 3}})", "butterfly_count", true, 3, 0},
        {R"({"属性": {"butterfly_count": "x"}})", "butterfly_count", true, 0, 0},  // a word reads as none
        {R"({"属性": {"血量": -1e300}})", "血量", true, 0, 1},
        {R"({"属性": {"血量": 1000000000}})", "血量", true, 1e9, 0},  // odd, but play goes on
        {R"({"属性": {"血量": 1e300}})", "血量", true, 1e9, 1},
        {R"({"属性": {"染色": -1e300}})", "染色", true, 0, 1},
        {R"({"初始参数": {"爆炸前摇时长": 1e9}})", "爆炸前摇时长", false, 10, 1},
        {R"({"初始参数": {"爆炸前摇时长": "nan"}})", "爆炸前摇时长", false, 0, 0},  // a word, as "x" is
        {R"({"初始参数": {"爆炸前摇时长": -1}})", "爆炸前摇时长", false, 0, 1},
        {R"({"初始参数": {"爆炸前摇时长": 0.2}})", "爆炸前摇时长", false, 0.2, 0},
        {R"({"属性": {"butterfly_count": 1e9, "血量": -1e300}})", "血量", true, 0, 1},  // both in one line
        // A colour word that names no colour leaves a bubble with none, or without one of those that it names.
        {R"({"属性": {"颜色": "绿,浅蓝"}})", "颜色", true, 136, 0},
        {R"({"属性": {"颜色": "绿,x"}})", "颜色", true, 8, 1},
        {R"({"属性": {"颜色": "x"}})", "颜色", true, 0, 1},
        {R"({"属性": {"颜色": 3}})", "颜色", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeAsset("kind.json", c.file);
        const support::LogCapture log;
        BsAttributeMap attributes;
        BsValueMap params;
        ASSERT_TRUE(BsElementMetaMgr::parseFile("kind.json", attributes, params));
        const BsValue& value = c.attribute ? attributes.at(c.name).value : params.at(c.name);
        EXPECT_NEAR(value.asDouble(), c.read, 1e-6);
        EXPECT_EQ(log.count("kind.json"), c.lines);
    }
}

TEST(BsElementMetaMgr, RefusesAKindOrTileThatLacksWhatItsElementsNeedWithALineNamingTheFileAndKey) {
    // The walker, the story target, the row bomb, the dye arrow and the dye bomb. A tile may give what its kind's
    // file lacks, or take away what it gives.
    writeAsset("rt_element.csv",
               "id-int32,cfg-string\n57,walker.json\n30001,target.json\n14,bomb.json\n"
               "10,arrow.json\n32,painter.json\n");
    const struct {
        int tid;
        const char* file;
        const char* json;
        bool refused;
        const char* key;
    } kinds[] = {
        {57, "walker.json", R"({"主元素": 1, "占用网格": "0,0", "属性": {"方向": "zz"}})", true, "方向"},
        {30001, "target.json", R"({"主元素": 1, "占用网格": "0,0", "初始参数": {}})", true, "区域"},
        {14, "bomb.json", R"({"主元素": 1, "占用网格": "0,0", "初始参数": {"爆炸前摇时长": 0.2}})", false, ""},
        {10, "arrow.json", R"({"主元素": 1, "占用网格": "0,0", "属性": {"染色": 0}})", true, "染色"},
        {32, "painter.json", R"({"主元素": 1, "占用网格": "0,0", "属性": {"染色": 9}})", true, "染色"},
    };
    for (const auto& kind : kinds) writeAsset(kind.file, kind.json);
    const struct {
        int kind;
        const char* json;
        bool refused;
        const char* key;
    } tiles[] = {
        {57, R"({"属性": {"方向": "lb"}})", false, ""},  // the tile mends its kind
        {57, R"({"属性": {"方向": "lz"}})", true, "方向"},
        {57, R"({"属性": {}})", true, "方向"},
        {57, R"({"属性": {"方向": 3}})", true, "方向"},
        {30001, R"({"初始参数": {"区域": "7块"}})", false, ""},
        {30001, R"({"初始参数": {"区域": 3}})", false, ""},  // an unknown area keeps the kind's cells
        {30001, R"({})", true, "区域"},
        {14, R"({})", false, ""},
        {14, R"({"初始参数": {"爆炸前摇时长": "x"}})", false, ""},  // a word reads as no wind-up
        {10, R"({"属性": {"染色": 8}})", false, ""},
        {10, R"({"属性": {"染色": 9}})", true, "染色"},
        {10, R"({"属性": {"染色": -1}})", true, "染色"},
        {10, R"({"属性": {"染色": -2147483648}})", true, "染色"},  // one below it is no int
        {32, R"({"属性": {"染色": 1}})", false, ""},
        {32, R"({"属性": {"染色": "x"}})", true, "染色"},
    };
    std::string table = "id-int32,elm_tid-int32,cfg-string\n";
    for (size_t i = 0; i < std::size(tiles); ++i) {
        table += fmt::format("{},{},tile{}.json\n", i + 1, tiles[i].kind, i + 1);
        writeAsset(fmt::format("tile{}.json", i + 1), tiles[i].json);
    }
    writeAsset("tiles.csv", table);

    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    const BsTiledToElementCfg cfg("tiles.csv");
    const auto refusal = [](const auto& make) -> std::string {
        try {
            make();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    };
    // A kind made alone, as a spawner or a copy makes it, is refused by what its own file lacks.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.json);
        EXPECT_EQ(log.count(kind.file) > 0, kind.refused);
        const std::string line = refusal([&] { meta.getInitParams(kind.tid); });
        if (kind.refused) {
            EXPECT_THAT(line, testing::HasSubstr(fmt::format("'{}'", kind.file)));
            EXPECT_THAT(line, testing::HasSubstr(kind.key));
        } else {
            EXPECT_EQ(line, "");
        }
    }
    // The line gives a number as the file writes it.
    EXPECT_THAT(refusal([&] { meta.getInitParams(10); }), testing::HasSubstr(R"(gives "染色" as 0, where)"));
    EXPECT_THAT(refusal([&] { meta.getInitParams(57); }), testing::HasSubstr(R"(gives "方向" as zz, where)"));
    for (size_t i = 0; i < std::size(tiles); ++i) {
        SCOPED_TRACE(testing::Message() << tiles[i].kind << " " << tiles[i].json);
        BsElementInitParams params;
        const std::string line =
            refusal([&] { EXPECT_EQ(cfg.getInitParams(static_cast<int>(i + 1), params), tiles[i].kind); });
        if (tiles[i].refused) {
            EXPECT_THAT(line, testing::HasSubstr(fmt::format("'tile{}.json'", i + 1)));
            EXPECT_THAT(line, testing::HasSubstr(tiles[i].key));
        } else {
            EXPECT_EQ(line, "");
        }
    }
}

TEST(BsElementMetaMgr, ARowThatRepeatsAKindsIdIsNamedAndSoIsItInTheStopOfTheKind) {
    // A row copied under the story target's id, whose file lacks the area that the target needs.
    writeAsset("rt_element.csv", "id-int32,cfg-string\n30001,target.json\n20006,other.json\n30001,other.json\n");
    writeAsset("target.json", R"({"主元素": 1, "占用网格": "0,0", "初始参数": {"区域": "3块"}})");
    writeAsset("other.json", R"({"主元素": 1, "占用网格": "0,0"})");
    writeAsset("tiles.csv", "id-int32,elm_tid-int32,cfg-string\n3000101,30001,tile.json\n");
    writeAsset("tile.json", "{}");
    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    const BsTiledToElementCfg tiles("tiles.csv");
    EXPECT_EQ(log.count("rt_element.csv: a second row has the id 30001"), 1);
    EXPECT_THAT([&] { meta.getInitParams(30001); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(
                    R"('other.json' has no "区域", which kind 30001 needs (row 30001 of rt_element.csv names it))")));
    BsElementInitParams params;
    EXPECT_THAT([&] { tiles.getInitParams(3000101, params); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(
                    "(nor does its kind's file 'other.json', which row 30001 of rt_element.csv names, give it)")));
    EXPECT_NO_THROW(meta.getInitParams(20006));
}

TEST(BsElementMetaMgr, KeepsEveryCellOfAKindAndNamesTheFileWhereACellIsApartFromTheElementsOwn) {
    // A mirror moved five rows off hung from a cell where nothing of it was seen, and fell with what it held as its
    // level opened, with no line. Any figure is the kind's to choose: every cell is kept. The line counts the cells
    // apart and names the first; a cell that is no pair of whole numbers is left out, and counted in a line of its own.
    const struct {
        const char* area;
        std::vector<Vec2> cells;
        const char* apart;    ///< how the line counts the cells apart and names the first; null for none
        const char* dropped;  ///< how the line counts the cells left out; null for none
    } kinds[] = {
        {"0, 5 ",
         {{0, 5}},
         "1 cell in \"占用网格\" that no chain of its cells joins to the element's own cell, 0,5; "
         "the element covers it and hangs from it all the same",
         nullptr},
        {" 5 ,0",
         {{5, 0}},
         "1 cell in \"占用网格\" that no chain of its cells joins to the element's own cell, 5,0;",
         nullptr},
        {"0,0,2,-1",
         {{0, 0}, {2, -1}},
         "1 cell in \"占用网格\" that no chain of its cells joins to the element's own "
         "cell, 2,-1;",
         nullptr},
        {"0,0,0,1,0,3", {{0, 0}, {0, 1}, {0, 3}}, "1 cell in \"占用网格\" that no chain", nullptr},
        {"0,0,0,3,0,4",
         {{0, 0}, {0, 3}, {0, 4}},
         "2 cells in \"占用网格\" that no chain of its cells joins to the "
         "element's own cell, the first 0,3; the element covers them and "
         "hangs from them all the same",
         nullptr},
        {"0,0", {{0, 0}}, nullptr, nullptr},
        {"-1,1", {{-1, 1}}, nullptr, nullptr},
        // A ring without its own cell, and a chain of three away from it.
        {"1,-1,0,-1,-1,0,-1,1,0,1,1,0", {{1, -1}, {0, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 0}}, nullptr, nullptr},
        {"0,1,0,2,1,2", {{0, 1}, {0, 2}, {1, 2}}, nullptr, nullptr},
        {"0,0,x,1", {{0, 0}}, nullptr, "1 cell that is no whole numbers or out of the board's reach; it is left out"},
        {"0,0,x,1,0.5,0",
         {{0, 0}},
         nullptr,
         "2 cells that are no whole numbers or out of the board's reach; they are left out"},
    };
    // Kinds from 200 on, of none that needs more than cells.
    std::string table = "id-int32,cfg-string\n";
    for (size_t i = 0; i < std::size(kinds); ++i) {
        table += fmt::format("{},kind{}.json\n", i + 200, i + 200);
        writeAsset(fmt::format("kind{}.json", i + 200),
                   fmt::format(R"({{"主元素": 1, "占用网格": "{}"}})", kinds[i].area));
    }
    writeAsset("rt_element.csv", table);
    const support::LogCapture log;
    const BsElementMetaMgr& meta = *BsElementMetaMgr::getInstance();
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i].area);
        const int kind = static_cast<int>(i + 200);
        EXPECT_EQ(meta.getInitParams(kind).occupiedGrid, kinds[i].cells);
        EXPECT_EQ(log.count(fmt::format("'kind{}.json'", kind)), (kinds[i].apart ? 1 : 0) + (kinds[i].dropped ? 1 : 0));
        if (kinds[i].apart) {
            EXPECT_EQ(log.count(fmt::format("'kind{}.json' gives {}", kind, kinds[i].apart)), 1);
            EXPECT_EQ(log.count(fmt::format("(row {} of rt_element.csv names it)", kind)), 1);
        }
        if (kinds[i].dropped) {
            EXPECT_EQ(log.count(fmt::format("'kind{}.json' gives {}", kind, kinds[i].dropped)), 1);
        }
    }
}
