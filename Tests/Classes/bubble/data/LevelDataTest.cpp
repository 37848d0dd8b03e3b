/*
 * Checks what MLevelData, LevelBubWeightModule and UnlimitedLevel answer from small hand-written
 * assets, sound and damaged. Most tests follow one path: level_files writes the catalogue, the
 * group table and perhaps a board, the singleton reads them, and the test compares answers,
 * exception texts and log lines. The singletons keep what they have read, so a file rewritten in
 * the middle of a test counts only after reloadData() or init(). Positions are counted from 0 in
 * calls but from 1 in the group table and in messages.
 */
#include <gmock/gmock.h>

#include "LevelFiles.h"
#include "bubble/data/LevelBubWeightModule.h"
#include "bubble/data/ProtoLoad.h"
#include "bubble/data/UnlimitedLevel.h"
#include "engine/core/FileUtils.h"
#include "support/LogCapture.h"

using testing::ElementsAre;
using testing::FieldsAre;

namespace {

// Joins the names of a group in order of position, each closed by ";". A position without a level
// adds just the ";", so gaps and the length of the group both show: "a3;;a5;" has one empty place
// between the two.
std::string namesOf(int group) {
    const MLevelData* levels = MLevelData::getInstance();
    std::string names;
    for (int position = 0; position < levels->getLevelCount(group); ++position) {
        names += levels->getLevelName(levels->getLevelNamedId(group, position)) + ";";
    }
    return names;
}

TEST(LevelFiles, KeepTheirFieldNumbers) {
    // With a key of one zero byte, a file is the bare message.
    support::writeAsset("level_key.txt", std::string(1, '\0'));
    // These bytes are fixed by hand rather than serialized, so a renumbered field in the schema
    // fails here instead of leaving existing files unreadable. Neither literal holds a zero byte,
    // which would end a plain string literal early.
    support::writeAsset("a.lvdat2", "\x0A\x06\x08\x07\x12\x02\x65\x66\x18\x01\x20\x0B\x28\x09");
    support::writeAsset("level.lvbi2", "\x0A\x10\x0A\x01x\x12\x0B\x0A\x09\x0A\x03key\x12\x02\x10\x05");
    ProtoLevels::Level level;
    ASSERT_TRUE(protoLoad("a.lvdat2", &level));
    EXPECT_EQ(level.bubbles(0).gridindex(), 7);
    EXPECT_THAT(level.bubbles(0).tid(), ElementsAre(101, 102));
    EXPECT_EQ(std::tuple(level.staggerindex(), level.width(), level.height()), std::tuple(1, 11, 9));
    EXPECT_EQ(MLevelData::getInstance()->_getBriefInfo("x")->properties.at("key"), engine::Value(5));
}

TEST(MLevelData, BuildsGroupsFromRangesOverridesAndEarlierGroups) {
    // Row 0 places a1 to a3 and a5; the backward range 9-7 and the number 0 place nothing, and
    // "b,2" then replaces a2. Row 1 asks for a4, which the catalogue lacks, and copies places 2
    // and 6 of group 0: b2, and an empty place that still lengthens the group to six. Row 2 copies
    // from group 77, which has no row, so group 0 stands in.
    level_files::writeCatalogue({{"a1", {}}, {"a2", {}}, {"a3", {}}, {"a5", {}}, {"b2", {}}},
                                "0,\"a,1-3,5,9-7,0\",\"b,2\"\n"
                                "1,\"a,1-4\",\"&0,2,6\"\n"
                                "2,\"&77,1\",\n");
    EXPECT_EQ(namesOf(0), "a1;b2;a3;;a5;");
    EXPECT_EQ(namesOf(1), "a1;b2;a3;;;;");
    EXPECT_EQ(namesOf(2), "a1;");
    EXPECT_EQ(namesOf(44), namesOf(0));
    // One position before the first, one in the gap and one just past the end of the five: each
    // reads as no level, with a width of 0 rather than an error.
    for (const int position : {-1, 3, 5}) {
        EXPECT_FALSE(MLevelData::getInstance()->isLevelExist(0, position));
        EXPECT_EQ(MLevelData::getInstance()->getLevelWidth(0, position), 0);
    }
}

TEST(MLevelData, PositionsPastTheLimitAreLeftOutWithALine) {
    // Every position up to the highest is kept, so a damaged bound of a billion took the memory as the cell was read.
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}}, {"a2", {{"步数", "25"}}}},
                                "0,\"a,1-1000000\",\"a,2\"\n"
                                "1,\"a,1,1000001\",\n"
                                "2,\"a,2-100000\",\n");
    // The instance is fetched before the log is captured and the files are then read again, so the
    // two lines counted below come from a single reading.
    MLevelData* levels = MLevelData::getInstance();
    const support::LogCapture log;
    levels->reloadData();
    // A range that crosses the limit is cut there, and one that ends exactly on it, as 2-100000
    // does, is kept whole without a line. A lone number past the limit is dropped, which leaves
    // group 1 with its one position.
    for (const int group : {0, 2}) EXPECT_EQ(levels->getLevelCount(group), MLevelData::kMaxPositions) << group;
    EXPECT_EQ(levels->getLevelName(levels->getLevelNamedId(0, 1)), "a2");
    EXPECT_EQ(levels->getLevelCount(1), 1);
    EXPECT_EQ(log.count("levels_group.csv: the item \"1-1000000\""), 1);
    EXPECT_EQ(log.count("levels_group.csv: the item \"1000001\""), 1);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(MLevelData, AnswersFromTheBriefTheBoardAndTheWeights) {
    level_files::writeCatalogue(
        {{"a1", {{"步数", "25"}, {"关卡类型", "3"}, {"阶段3分数", "30"}, {"阶段1分数", "10"}, {"射击数组", "3,,5"}}}},
        "0,\"a,1\",\n");
    level_files::writeBoard("a1", {{1}, {2, 3}});
    support::writeAsset("level_bub_weight.txt", "a1,0-9\n\na1,65536-30\nb,7\n");

    MLevelData* levels = MLevelData::getInstance();
    EXPECT_EQ(levels->getLevelStepNum(0, 0), 25);
    EXPECT_EQ(levels->getLevelMode(0, 0), 3);
    // Scores come in the order of their stages, not of the brief, and the missing stage 2 is
    // skipped rather than read as 0. In the list of shots, by contrast, the empty item between the
    // commas keeps its place as 0.
    EXPECT_THAT(levels->getTargetScore(0, 0), ElementsAre(10, 30));
    EXPECT_THAT(levels->getShootBubbleList(0, 0), ElementsAre(3, 0, 5));
    EXPECT_FALSE(levels->isPropertyExist(0, 0, "充能颜色"));
    // The fields are cell, added weight and tile ids. The second cell is column 1, stored as 1 <<
    // 16 = 65536, which is the number the weight file must use to reach it.
    EXPECT_THAT(levels->getBubbleList(0, 0),
                ElementsAre(FieldsAre(0, 0, ElementsAre(1)), FieldsAre(65536, 30, ElementsAre(2, 3))));
    // The later line of a level replaces the earlier one; a field without its "-" is cell 0 with weight 0.
    const LevelBubWeightModule& weights = *LevelBubWeightModule::getInstance();
    // Cell 0 of a1 has weight 0, not 9, because the line with 65536-30 took the place of the whole
    // earlier line and was not merged with it. An unlisted cell and an unlisted level both give 0.
    for (const auto& [level, cell, weight] :
         {std::tuple{"a1", 65536, 30}, {"a1", 0, 0}, {"a1", 1, 0}, {"zz", 65536, 0}})
        EXPECT_EQ(weights.getWeightAdded(level, cell), weight) << level << " " << cell;
    std::map<int, int> cells;
    EXPECT_TRUE(weights.getLevelWights("b", cells));
    EXPECT_EQ(cells, (std::map<int, int>{{0, 0}}));

    // The board already read stays in use after its file changes, hence still two bubbles;
    // reloadData() drops it and the next request reads one.
    level_files::writeBoard("a1", {{1}});
    EXPECT_EQ(levels->getBubbleList(0, 0).size(), 2u);
    levels->reloadData();
    EXPECT_EQ(levels->getBubbleList(0, 0).size(), 1u);
}

TEST(MLevelData, ABoardThatCannotBePlayedIsReportedOnceAndStopsTheLevel) {
    // Cut before its size, which the compiler writes last; without a bubble; and of another kind.
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}}, {"a2", {{"步数", "25"}}}, {"a3", {{"步数", "25"}}}},
                                "0,\"a,1-3\",\n");
    level_files::writeBoard("a1", {{1}, {2}, {3}});
    const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile("a1.lvdat2");
    // Only the height goes; the width of 11 is still in the file. One missing dimension is enough
    // for the board to have no size.
    support::writeAsset("a1.lvdat2", bytes.substr(0, bytes.size() - 2));  // the height's key and value
    level_files::writeBoard("a2", {});
    support::writeAsset("a3.lvdat2", "id-int32,default-string\n");

    const support::LogCapture log;
    MLevelData* levels = MLevelData::getInstance();
    for (const auto& [position, why] :
         {std::pair{0, "a1.lvdat2 has no size"}, {1, "a2.lvdat2 holds no bubble"}, {2, "a3.lvdat2 is damaged"}}) {
        SCOPED_TRACE(why);
        // The second request must throw again although the board was already found bad, while the
        // log below still holds one line for it.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_THAT([&] { levels->getBubbleList(0, position); },
                        testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(
                            fmt::format("The level {} cannot be played: a{}.lvdat2", position + 1, position + 1))));
        }
        // A refused board gives no width, even a1, whose file still states one. The moves come
        // from the catalogue and do not depend on the board.
        EXPECT_EQ(levels->getLevelWidth(0, position), 0);
        EXPECT_EQ(levels->getLevelStepNum(0, position), 25);
        EXPECT_EQ(log.count(why), 1);
    }
}

TEST(MLevelData, APositionWithoutALevelStopsNamingTheRowAndTheCellThatLeftItSo) {
    // A row a damaged table; each leaves the first position, or a later one, without a level.
    level_files::writeCatalogue({{"level1", {{"步数", "25"}}}, {"level2", {{"步数", "25"}}}},
                                "0,\"level,10-100\",\n"
                                "1,\"level,5x-100\",\n"
                                "2,\"level,+5-100\",\"level,2\"\n"
                                "3,\",1\",\n"
                                "4,\"level,1-2\",\"&1,1\"\n"
                                "5,\"level,1-2\",\"level,3\"\n");
    level_files::writeBoard("level1", {{1}});
    // Each text is only a part of the message, so it may stop early. Group 44 has no row and is
    // answered with row 0, the row a maintainer has to mend. In row 3 the prefix is empty, so the
    // name sought is plain "1". In row 4 the empty first place of group 1 overrides the level1
    // that the base had put there.
    const struct {
        int group;
        int position;
        const char* why;
    } cases[] = {
        {0, 0, R"(no item of row 0 of levels_group.csv places it ("base" is "level,10-100", "additional" ""))"},
        {44, 0, "no item of row 0 of levels_group.csv places it"},  // the row that stands in for the group
        {1, 3, R"(no item of row 1 of levels_group.csv places it ("base" is "level,5x-100")"},
        {2, 0, R"(no item of row 2 of levels_group.csv places it ("base" is "level,+5-100", "additional" "level,2"))"},
        {3, 0, R"(the cell "base" of row 3 of levels_group.csv, ",1", places the level 1, which level.lvbi2 does not)"},
        {4, 0, R"(the cell "additional" of row 4 of levels_group.csv, "&1,1", places what group 1 holds at that)"},
        {5, 2, R"(the cell "additional" of row 5 of levels_group.csv, "level,3", places the level level3, which)"},
        {5, 7, R"(no item of row 5 of levels_group.csv places it)"},
    };
    MLevelData* levels = MLevelData::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THAT([&] { levels->getBubbleList(c.group, c.position); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(fmt::format(
                        "The level {} cannot be played: no file is listed for it, as {}", c.position + 1, c.why))));
    }
    // A bad position stops only itself: the same row still serves level1 at its first place.
    EXPECT_EQ(levels->getBubbleList(5, 0).size(), 1u);
}

TEST(MLevelData, RequiresLevelsForThePlayersGroup) {
    // Group 0, which serves every group that the table does not list, has lost its id.
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}}}, "-1,\"a,1\",\n99,\"a,1\",\n");
    const MLevelData* levels = MLevelData::getInstance();
    // Groups -1 and 99 have rows of their own and do not need group 0; 44 has none, falls back to
    // the missing group 0 and is refused.
    for (const int group : {-1, 99}) EXPECT_NO_THROW(levels->requireLevels(group)) << group;
    EXPECT_THAT([&] { levels->requireLevels(44); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("levels_group.csv: it gives no level")));
}

TEST(MLevelData, ABoardWiderThanItsRowsIsReported) {
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}}, {"a2", {{"步数", "25"}}}, {"a3", {{"步数", "25"}}}},
                                "0,\"a,1-3\",\n");
    for (const auto& [name, width] : {std::pair{"a1", 11}, {"a2", 12}, {"a3", 1000000000}}) {
        ProtoLevels::Level level;
        level.set_width(width);
        level.set_height(9);
        level.add_bubbles()->add_tid(1);
        level_files::write(std::string(name) + ".lvdat2", level);
    }
    const support::LogCapture log;
    // Position 2 is asked twice to show that its line is not repeated. A width of 11 passes
    // without a line and 12 is the first to be reported.
    for (const int position : {0, 1, 2, 2}) MLevelData::getInstance()->getLevelWidth(0, position);
    EXPECT_EQ(log.count("a1.lvdat2"), 0);
    EXPECT_EQ(log.count("a2.lvdat2 is 12 cells wide"), 1);
    EXPECT_EQ(log.count("a3.lvdat2 is 1000000000 cells wide"), 1);
    // The width is reported but not corrected: callers still receive the number in the file.
    EXPECT_EQ(MLevelData::getInstance()->getLevelWidth(0, 2), 1000000000);
}

TEST(MLevelData, LevelsWithoutMovesAreReportedInOneLine) {
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}},
                                 {"a2", {{"步数", "0"}}},
                                 {"a3", {{"步数", "-3"}}},
                                 {"a4", {{"步数", "x"}}},
                                 {"a5", {{"关卡类型", "3"}}}},
                                "0,\"a,1-5\",\n");
    MLevelData* levels = MLevelData::getInstance();
    const support::LogCapture log;
    levels->reloadData();
    EXPECT_EQ(log.count("level.lvbi2"), 1);
    // Zero, a negative number, text that is no number and a missing entry all count as no moves,
    // which makes four of the five levels.
    EXPECT_EQ(log.count("no moves to 4 of its levels, the first a2"), 1);
    // The report changes nothing in the answer, so a caller can still be given a negative number
    // of moves.
    EXPECT_EQ(levels->getLevelStepNum(0, 2), -3);

    level_files::writeCatalogue({{"a1", {{"步数", "25"}}}}, "0,\"a,1\",\n");
    levels->reloadData();
    // The count is still the one from before, so reading a catalogue that gives every level its
    // moves adds no line.
    EXPECT_EQ(log.count("level.lvbi2"), 1);
}

TEST(MLevelData, MovesFarBeyondWhatPlayUsesReadAsTheMostInOneLine) {
    level_files::writeCatalogue({{"a1", {{"步数", "25"}}},
                                 {"a2", {{"步数", "2147483645"}}},
                                 {"a3", {{"步数", "1000000001"}}},
                                 {"a4", {{"步数", "1000000000"}}},
                                 {"a5", {{"步数", "100000"}}}},
                                "0,\"a,1-5\",\n");
    MLevelData* levels = MLevelData::getInstance();
    const support::LogCapture log;
    levels->reloadData();
    EXPECT_EQ(log.count("level.lvbi2 gives 2 of its levels more than 1000000000 moves, the first a2 (2147483645)"), 1);
    std::vector<int> moves;
    for (int position = 0; position < 5; ++position) moves.push_back(levels->getLevelStepNum(0, position));
    // Exactly 1000000000 is allowed and not counted in the line; 1000000001 is the first value to
    // be lowered.
    EXPECT_THAT(moves, ElementsAre(25, 1000000000, 1000000000, 1000000000, 100000));
}

TEST(MLevelData, SharesOfSecondColorsBeyondTheWholeReadTheNearestInOneLine) {
    level_files::writeCatalogue({{"a1", {{"第二颜色数量", "50"}}},
                                 {"a2", {{"第二颜色数量", "1000000000"}}},
                                 {"a3", {{"第二颜色数量", "-5"}}},
                                 {"a4", {{"第二颜色数量", "100"}}},
                                 {"a5", {{"步数", "3"}}}},
                                "0,\"a,1-5\",\n");
    MLevelData* levels = MLevelData::getInstance();
    const support::LogCapture log;
    levels->reloadData();
    EXPECT_EQ(log.count("level.lvbi2 gives 2 of its levels a share of second colours"), 1);
    EXPECT_EQ(log.count("the first a2 (1000000000)"), 1);
    std::vector<std::string> shares;
    for (int position = 0; position < 5; ++position)
        shares.push_back(levels->getProperty(0, position, "第二颜色数量").asString());
    // A share is held within 0 to 100: 1000000000 reads as 100 and -5 as 0. A level that states no
    // share keeps an empty value and is not given 0.
    EXPECT_THAT(shares, ElementsAre("50", "100", "0", "100", ""));
}

TEST(UnlimitedLevel, MapsLaterLevelsOnceAndLeavesOutTheLastHundred) {
    // The catalogue is empty, so the length comes from the group table alone: 103 positions less
    // the last 100 leave 0, 1 and 2 to stand in for later levels.
    level_files::writeCatalogue({}, "0,\"a,1-103\",\n");
    UnlimitedLevel* levels = UnlimitedLevel::getInstance();
    const auto mapped = [&] {
        std::vector<int> authored;
        for (int level = 103; level < 133; ++level) authored.push_back(levels->transLevel(level));
        return authored;
    };
    // The highest position the table has, 102, is still played as itself, although it is among the
    // hundred that never stand in for others.
    EXPECT_EQ(levels->transLevel(102), 102);
    const std::vector<int> first = mapped();
    EXPECT_THAT(std::set(first.begin(), first.end()), ElementsAre(0, 1, 2));
    levels->init();  // forgets all that is not in the file
    EXPECT_EQ(mapped(), first);

    // Neither target is a position of the table, which runs from 0 to 102. Such an entry is
    // replaced when the level is asked for, and the same answer after init() shows that the
    // replacement was saved.
    for (const int absent : {-1, 103}) {
        levels->saveData(200, absent);
        const int redrawn = levels->transLevel(200);
        EXPECT_THAT(redrawn, testing::AnyOf(0, 1, 2));
        levels->init();
        EXPECT_EQ(levels->transLevel(200), redrawn);
    }
}

TEST(UnlimitedLevel, CopesWithoutAnyLevels) {
    support::useEmptyAssets();
    // With nothing to map onto, a level comes back unchanged and its moves read as 0.
    EXPECT_EQ(UnlimitedLevel::getInstance()->transLevel(7), 7);
    EXPECT_EQ(UnlimitedLevel::getInstance()->getLevelStepNum(44, 7), 0);
}

}  // namespace
