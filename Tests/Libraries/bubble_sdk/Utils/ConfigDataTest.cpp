#include "bubble_sdk/Utils/ConfigData.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "bubble_sdk/Utils/BsConfigCache.h"
#include "bubble_sdk/Utils/GetText.h"
#include "engine/core/Device.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

using testing::ElementsAre;

namespace {

ConfigData tableOf(std::string_view text) {
    support::writeAsset("table.csv", text);
    return ConfigData("table.csv");
}

TEST(ConfigData, CutsLinesIntoCells) {
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"a,,b", {"a", "", "b"}},
        {",a,", {"", "a", ""}},
        {R"("x,y",z)", {"x,y", "z"}},
        {R"("say ""hi""")", {R"(say "hi")"}},
        {R"("ab"c,d)", {"ab", "", "d"}},
        {R"(a"b,"open)", {R"(a"b)", "open"}},
        {R"("",)", {"", ""}},
    };
    for (const auto& [line, expected] : cases) {
        std::vector<std::string> cells;
        ConfigData::splitLine(line, cells);
        EXPECT_EQ(cells, expected) << line;
    }
}

TEST(ConfigData, ReadsTypedColumnsAndSkipsComments) {
    const ConfigData table = tableOf(
        "id-int32,rate-float,#rem why,name-string,count,name-string\n"
        "#rem 9,9\n"
        "\n"
        "7,1e2,note,x\\ny,16777217,shadowed\n"
        "2,0.5,note,first,12abc\n"
        "2,0.25\n");

    std::vector<int> ids;
    table.getAllIds(ids);
    EXPECT_THAT(ids, ElementsAre(2, 7));
    std::vector<std::string> names;
    table.getColoumnNameList(names);
    EXPECT_THAT(names, ElementsAre("count", "name", "rate"));

    EXPECT_EQ(table.getFloat(7, "rate"), 100);
    EXPECT_EQ(table.getStr(7, "name"), "x\ny");
    EXPECT_EQ(table.getInt(7, "count"), 16777217);
    // The second row 2 replaces only the cells that it has.
    EXPECT_EQ(table.getFloat(2, "rate"), 0.25f);
    EXPECT_EQ(table.getStr(2, "name"), "first");
    EXPECT_EQ(table.getInt(2, "count"), 12);

    EXPECT_EQ(table.getInt(7, "absent"), 0);
    EXPECT_EQ(table.getStr(99, "name"), "");
    EXPECT_THROW(table.getInt(99, "count"), std::out_of_range);
    EXPECT_THROW(table.getInt(7, "name"), std::out_of_range);
}

TEST(ConfigData, DropsAndReportsCellsThatHaveNoColumn) {
    const support::LogCapture log;
    EXPECT_EQ(tableOf("id,a\n1,5,6\n").getInt(1, "a"), 5);
    EXPECT_EQ(log.count("table.csv"), 1);
    EXPECT_FALSE(tableOf("#rem the header must be first\nid,a\n1,5\n").existField("a"));
    EXPECT_EQ(log.count("table.csv"), 3);
}

TEST(ConfigData, NamesTheFirstIntCellThatIsNoWholeNumberAndKeepsItsReading) {
    const std::pair<std::string, int> cases[] = {
        {"1e300", 1}, {"x", 0}, {"2147483648", 2147483647}, {"2.5", 2}, {"12abc", 12}, {"NaN", 0},
    };
    for (const auto& [cell, reading] : cases) {
        const support::LogCapture log;
        const ConfigData table = tableOf(fmt::format("id,a,b\n1,{},{}\n2,3,x\n", cell, cell));
        EXPECT_EQ(table.getInt(1, "a"), reading) << cell;
        EXPECT_EQ(log.count("table.csv"), 1) << cell;
        EXPECT_EQ(log.count(fmt::format("table.csv: row 1, column \"a\" holds '{}'", cell)), 1) << cell;
    }
    // Whole numbers, an empty cell and the CR of a CR LF line are read as written, without a word.
    const support::LogCapture log;
    const ConfigData table = tableOf("id,a,b\r\n1, -4,+7\r\n2,,2147483647\r\n3,-2147483648,\r\n");
    EXPECT_EQ(table.getInt(1, "a"), -4);
    EXPECT_EQ(table.getInt(2, "b\r"), 2147483647);
    EXPECT_EQ(log.count("table.csv"), 0);
}

TEST(ConfigData, NamesTheFirstRowThatRepeatsAnIdAndKeepsItsCells) {
    // A row copied without its id changed took the earlier row's place in silence.
    const support::LogCapture log;
    const ConfigData table = tableOf("id,a,b\n30001,1,7\n30001,2\n5,4,4\n30001,3\n5,6,6\n");
    EXPECT_EQ(table.getRowCount(), 2);
    EXPECT_EQ(table.getInt(30001, "a"), 3);
    EXPECT_EQ(table.getInt(30001, "b"), 7);
    EXPECT_EQ(log.count("table.csv: a second row has the id 30001; its cells replace those of the first"), 1);
    EXPECT_EQ(log.count("table.csv"), 1);
    EXPECT_EQ(tableOf("id,a\n1,1\n2,2\n").getRowCount(), 2);
    EXPECT_EQ(log.count("table.csv"), 1);
}

TEST(ConfigData, ReportsOnlyADamagedFileAndKeepsWhatItRead) {
    // What each text is taken for: read as whole, named as possibly cut (every cell reads, yet a cut inside a row
    // leaves the same), or damaged.
    enum Verdict { Whole, MaybeCut, Damaged };
    const std::pair<std::string_view, Verdict> cases[] = {
        {"id-int32,a-int32,name-string\n1,5,x\n2,6,y\n", Whole},
        // A CR before each LF stays in the last cell, so here the last column is one whose value reads through it.
        {"id-int32,name-string,a-int32\r\n1,x,5\r\n2,y,6\r\n", Whole},
        {"id-int32,a-int32,name-string\n1,5,x\n2,6,y", Whole},                // no break after the last line
        {"id-int32,name-string,a-int32\r\n1,x,5\r\n2,y,6", Whole},            // nor after a CR LF table's
        {"id-int32,a-int32,name-string\n1,5,x\n2,6,", Whole},                 // an empty last cell
        {"id-int32,a-int32,name-string\n1,5,x\n2\n3,6,y\n", Whole},           // a short row that is ended
        {"id-int32,a-int32,name-string,#rem note\n1,5,x,one\n2,6,y", Whole},  // short only of its note
        {"id-int32,a-int32,name-string\n1,5,x\n2,6", MaybeCut},               // cut inside a row, or written so
        {"id-int32,a-int32,name-string,#rem note\n1,5,x,one\n2,6", MaybeCut},
        {"id-int32,a-int32,name-string\n1,5,x\n2,6,\"y, z", Damaged},    // cut inside a quoted cell
        {"id-int32,a-int32,name-string\n1,5,x\n2,6,\xE6\xB3", Damaged},  // cut inside a character
        {"id-int32,a-int32,name-string\n1,5,x\n\xFF\xFE\n", Damaged},    // overwritten
        {"id-int32,a-i\x7Ft32,name-string\n1,5,x\n", Damaged},           // a type that no column has
    };
    for (const auto& [text, verdict] : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        const support::LogCapture log;
        const ConfigData table = tableOf(text);
        EXPECT_EQ(table.getInt(1, "a"), 5);
        EXPECT_EQ(table.getStr(1, "name"), "x");
        EXPECT_EQ(log.count("The table table.csv is damaged"), verdict == Damaged ? 1 : 0);
        EXPECT_EQ(log.count("The table table.csv ends in a short row without a line break: it may be cut"),
                  verdict == MaybeCut ? 1 : 0);
    }
    // A reader of a cell that the damage took away learns which file it is.
    EXPECT_THAT([] { tableOf("id-int32,a-int32\n1,5\n").getInt(2, "a"); },
                testing::ThrowsMessage<std::out_of_range>(testing::HasSubstr("table.csv")));
}

TEST(BsConfigCache, ReadsEachFileOnce) {
    EXPECT_EQ(BsConfigCache::getInstance()->getConfig("late.csv")->getRowCount(), 0);
    support::writeAsset("late.csv", "id\n1\n");
    EXPECT_EQ(BsConfigCache::getInstance()->getConfig("late.csv")->getRowCount(), 0);
}

TEST(GetText, UsesTheDeviceLanguageAndFallsBackToEnglish) {
    support::writeAsset("text.csv",
                        "id-int32,English-string,Chinese-string,Dutch-string\n1,Play,开始,Spelen\n2,Quit,,\n");
    const std::pair<const char*, const char*> cases[] = {{"zh-Hans", "开始"}, {"nl", "Play"}, {"tl", "Play"}};
    for (const auto& [language, play] : cases) {
        support::runInChildProcess([&] {
            engine::Device::setSystemLanguage(language);
            EXPECT_EQ(GetText::shared()->getStrByID(1), play) << language;
            EXPECT_EQ(GetText::shared()->getStrByID(2), "Quit");
            EXPECT_EQ(GetText::shared()->getStrByID(3), "");
        });
    }
}

}  // namespace
