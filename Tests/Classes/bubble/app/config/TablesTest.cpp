/*
 * Checks how CSV tables steer the game: the player's group picks a row, that row names the variant
 * of the constants, and typed getters read the cells leniently. A test writes its tables first and
 * only then asks for the singletons, since its expectations need the tables as last written. The
 * group, too, is set before the constants are first fetched. Log captures open before the reads
 * they cover, because many checks count how often a line appears.
 */
#include <gmock/gmock.h>

#include <functional>

#include "bubble/app/config/AbTestMgr.h"
#include "bubble/app/config/ColorBubbleConfig.h"
#include "bubble/app/config/CoreFunc_User.h"
#include "bubble/app/config/GameConfig.h"
#include "support/LogCapture.h"
#include "support/Sandbox.h"

using testing::ElementsAre;
using testing::Key;

namespace {

// Gives each test a group table before its body runs. Groups 50 and 51 weigh 3 and 1; 44 weighs 0
// and 52 less than 0, so neither can be drawn. A body that needs another table writes the same
// name again, before it asks for AbTestMgr.
class Tables : public testing::Test {
protected:
    Tables() {
        support::writeAsset("group_config.csv",
                            "id,percent,f2,f7-string,f8-string\n"
                            "44,0,0,slow,colors.csv\n50,3,2,fast,\n51,1,0,,\n52,-5,0,,\n");
    }
};

TEST_F(Tables, NewPlayersAreDrawnByWeight) {
    std::map<int, int> counts;
    for (int i = 0; i < 40000; ++i) ++counts[AbTestMgr::getInstance()->generateNewGroupID()];
    // The weights add up to 4, so group 50 should get 40000 * 3 / 4 = 30000 draws. The keys are
    // checked first, as counts[50] would insert a missing one. Chance moves such a count by about
    // 87, so 800 leaves ample room.
    EXPECT_THAT(counts, ElementsAre(Key(50), Key(51)));
    EXPECT_NEAR(counts[50], 30000, 800);
}

TEST_F(Tables, ADrawWithoutWeightsGivesTheDefaultGroup) {
    support::writeAsset("group_config.csv", "id,percent\n50,0\n");
    EXPECT_EQ(AbTestMgr::getInstance()->generateNewGroupID(), 44);
}

TEST_F(Tables, SwitchesFollowTheGroupButConstantsStay) {
    support::writeAsset("game_config.csv", "id,slow-string,fast-string\n11,900,1800.5px\n");
    const AbTestMgr* groups = AbTestMgr::getInstance();
    // GameConfig is first fetched under group 50, whose variant is "fast". That choice sticks: the
    // later change to group 77 moves the switches, but constant 11 stays 1800.5px and does not
    // become 900.
    CoreFunc::setUserGroup(50);
    EXPECT_TRUE(groups->openingshotImmediately());
    EXPECT_EQ(GameConfig::getInstance()->getStr(11), "1800.5px");

    const support::LogCapture log;
    // No row has the id 77, so group 44 stands in with its f2 of 0 and its variant "slow". Two
    // getters meet the missing row, yet only one line is logged.
    CoreFunc::setUserGroup(77);
    EXPECT_FALSE(groups->openingshotImmediately());
    EXPECT_EQ(groups->getGameConfig(), "slow");
    EXPECT_EQ(log.count("group 77"), 1);

    // A number ends at the first character that cannot belong to it, so 1800.5px is 1800.5 as a
    // float and 1800 as an int. An id without a row throws instead.
    EXPECT_EQ(GameConfig::getInstance()->getInt(11), 1800);
    EXPECT_EQ(GameConfig::getInstance()->getFloat(11), 1800.5f);
    EXPECT_THROW(GameConfig::getInstance()->getInt(12), std::out_of_range);
}

TEST_F(Tables, AGroupWithoutARowIsReportedEvenTheDefaultOne) {
    // A table whose rows all lost their ids: the default group, which stands in for the others, has none either.
    support::writeAsset("group_config.csv", "id,percent,f7-string\n0,0,slow\n");
    const support::LogCapture log;
    // Group 44 comes twice to show that the line is written once for the group, not once for each
    // read.
    for (const int group : {44, 44, 50}) {
        CoreFunc::setUserGroup(group);
        EXPECT_EQ(AbTestMgr::getInstance()->getGameConfig(), "");
    }
    EXPECT_EQ(log.count("group_config.csv has no row for group 44, nor for group 44"), 1);
    EXPECT_EQ(log.count("group_config.csv has no row for group 50, nor"), 1);
}

TEST_F(Tables, AVariantThatTheConstantsLackReadsEveryConstantAsEmpty) {
    // No other column stands in for the group's, not even the one named "default".
    support::writeAsset("game_config.csv", "id,default-string,slow-string\n11,7,900\n");
    CoreFunc::setUserGroup(51);  // it names no column
    const support::LogCapture log;
    const GameConfig* constants = GameConfig::getInstance();
    EXPECT_EQ(constants->getStr(11), "");
    EXPECT_EQ(constants->getInt(11), 0);
    EXPECT_EQ(constants->getFloat(11), 0.0f);
    // A missing variant does not hide a missing row: 11 has a row and reads as empty, 12 has none
    // and throws.
    EXPECT_THROW(constants->getInt(12), std::out_of_range);
    EXPECT_EQ(log.count("game_config.csv has no variant ''"), 1);
    // The group's table gave the name: a damaged one gives none.
    EXPECT_EQ(log.count("group_config.csv"), 1);
    // And a stop for a constant that play cannot take names it too, as the file that a patch may have brought.
    EXPECT_THAT([&] { constants->getInt(11, 1, 9); },
                testing::ThrowsMessage<std::out_of_range>(testing::HasSubstr(
                    "The constant 11 of game_config.csv is '', where play needs a whole number from 1 to 9: "
                    "game_config.csv has no variant '', which group_config.csv names for the player's group")));
}

TEST_F(Tables, AnIntConstantThatIsNoWholeNumberIsNamedOnceAndKeepsItsReading) {
    support::writeAsset("game_config.csv",
                        "id,slow-string\n1,1e300\n2,2.75\n3,\"3,5.5,12\"\n4,\" 7\"\n5,\"3, 5,+12\"\n");
    CoreFunc::setUserGroup(44);
    const GameConfig* constants = GameConfig::getInstance();
    const support::LogCapture log;
    // The whole-number reading stops at the 'e', so 1e300 counts as 1 and fits the range. The
    // repeated read must not log again.
    EXPECT_EQ(constants->getInt(1, 0, 1136), 1);
    EXPECT_EQ(constants->getInt(1, 0, 1136), 1);
    EXPECT_EQ(constants->getInt(2, 0, 10), 2);
    EXPECT_THAT(constants->getInts(3, ',', 1, 100), ElementsAre(3, 5, 12));
    EXPECT_EQ(constants->getInt(4, 0, 10), 7);
    EXPECT_THAT(constants->getInts(5, ',', 1, 100), ElementsAre(3, 5, 12));
    EXPECT_EQ(log.count("The constant 1 of game_config.csv is '1e300', where '1e300' is no whole number"), 1);
    EXPECT_EQ(log.count("The constant 2 of game_config.csv is '2.75'"), 1);
    EXPECT_EQ(log.count("The constant 3 of game_config.csv is '3,5.5,12', where '5.5'"), 1);
    EXPECT_EQ(log.count("game_config.csv"), 3);
}

TEST_F(Tables, AConstantOutsideWhatPlayTakesStopsWithALineNamingTheFileAndTheConstant) {
    // Read leniently, as every constant is: a saturated number, an infinity or a word (0) is still out of range.
    support::writeAsset("game_config.csv",
                        "id,slow-string\n1,5\n2,1e300\n3,2147483648\n4,-1e300\n5,nan\n6,x\n7,-1\n8,\"3,x,12\"\n"
                        "9,\"3, 5,12\"\n10,2.75\n11,1e400\n12,-1e400\n13," +
                            std::string(400, '9') + "\n");
    CoreFunc::setUserGroup(44);
    const GameConfig* constants = GameConfig::getInstance();
    // Returns the text of the exception, or an empty string if the read goes through. The empty
    // string then fails the substring checks in the loop, so a missing throw shows up there.
    const auto refusal = [](const auto& read) -> std::string {
        try {
            read();
        } catch (const std::out_of_range& error) {
            return error.what();
        }
        return "";
    };
    EXPECT_EQ(constants->getFloat(1, 0, 10), 5.0f);
    // A word reads as 0, which -1 to 1 takes, while case 6 below asks for 1 to 10 and is refused.
    // Both ends belong to a range: 2.75 is read as 2 and passes 2 to 2, and the 12 in constant 9
    // passes an upper end of 12 but not one of 10.
    EXPECT_EQ(constants->getFloat(6, -1, 1), 0.0f);
    EXPECT_EQ(constants->getInt(10, 2, 2), 2);
    EXPECT_THAT(constants->getInts(9, ',', 1, 12), ElementsAre(3, 5, 12));
    const struct {
        int id;
        std::function<void()> read;
        const char* expected;
    } cases[] = {
        {2, [&] { constants->getFloat(2, -1000, 1000); }, "'1e300', where play needs a number from -1000 to 1000"},
        {3, [&] { constants->getInt(3, 0, 1136); }, "'2147483648', where play needs a whole number from 0 to 1136"},
        {3, [&] { constants->getFloat(3, 0, 1136); }, "a number from 0 to 1136"},
        {4, [&] { constants->getFloat(4, -1000, 1000); }, "'-1e300'"},
        {5, [&] { constants->getFloat(5, 300, 1000); }, "'nan'"},
        {6, [&] { constants->getInt(6, 1, 10); }, "'x'"},
        {7, [&] { constants->getInt(7, 0, 10); }, "'-1'"},
        {8, [&] { constants->getInts(8, ',', 1, 100); }, "'3,x,12', where play needs whole numbers from 1 to 100"},
        {9, [&] { constants->getInts(9, ',', 1, 10); }, "'3, 5,12'"},
        // Beyond a double, as beyond a float, where it read as 0, which the range took.
        {11, [&] { constants->getFloat(11, 0, 1000); }, "'1e400', where play needs a number from 0 to 1000"},
        {12, [&] { constants->getFloat(12, -1000, 1000); }, "'-1e400'"},
        {13, [&] { constants->getFloat(13, 0, 1136); }, "'999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string line = refusal(c.read);
        EXPECT_THAT(line, testing::HasSubstr(fmt::format("The constant {} of game_config.csv is ", c.id)));
        EXPECT_THAT(line, testing::HasSubstr(c.expected));
    }
}

TEST_F(Tables, ColorPairsAreOrdered) {
    support::writeAsset("colors.csv", "id,skin_key\n7,1\n102,2\n120,3\n");
    // Row 0 is a decoy: if a missing colour key were taken as skin 0, the last check would get
    // "zero".
    support::writeAsset("元素皮肤配置.csv", "id,sprite-string,shadow-string\n0,zero,\n1,cyan,\n2,blue_yellow,soft\n");
    const ColorBubbleConfig* colors = ColorBubbleConfig::getInstance();
    EXPECT_EQ(colors->getSpriteName(BsBubColor_LightBlue, BsBubColor_LightBlue), "cyan");
    // Blue with yellow has key 102 and skin 2; yellow with blue has key 120 and skin 3.
    EXPECT_EQ(colors->getShadwoName(BsBubColor_Blue, BsBubColor_Yellow), "soft");
    EXPECT_EQ(colors->getSkinId(BsBubColor_Yellow, BsBubColor_Blue), 3);
    EXPECT_EQ(colors->getSpriteName(BsBubColor_Yellow, BsBubColor_Blue), "");  // no such skin
    EXPECT_EQ(colors->getSpriteName(BsBubColor_Red, BsBubColor_Red), "");      // no such key, which is not skin 0
}

TEST_F(Tables, ARollFormatNeedsExactlyOneInteger) {
    support::writeAsset("元素皮肤配置.csv",
                        "id,roll_count,roll_format-string\n"
                        "1,2,球_100%%_%02d.png\n2,2,\n3,2,%s\n4,2,%d%n\n5,2,plain\n6,2,%*d\n7,2,%999999999d\n");
    const support::LogCapture log;
    const BubbleSkinConfig* skins = BubbleSkinConfig::getInstance();
    EXPECT_THAT(skins->getItem(1)->rollFrames, ElementsAre("球_100%_00.png", "球_100%_01.png"));
    for (int id = 2; id <= 7; ++id) EXPECT_THAT(skins->getItem(id)->rollFrames, ElementsAre()) << id;
    // Six rows end up without frames but only five are reported: the blank format of row 2 passes
    // silently.
    EXPECT_EQ(log.count("元素皮肤配置.csv: the roll format"), 5);
    // A patched table may hold a format of any length.
    const std::string text(200'000, 'a');
    // One frame, numbered from 7. The format after it ends in a lone % behind a complete %%, which
    // is enough to refuse the whole roll.
    EXPECT_THAT(BubbleSkinConfig::rollFrameNames(text + "%d", 1, 7, "t"), ElementsAre(text + "7"));
    EXPECT_THAT(BubbleSkinConfig::rollFrameNames(text + "%d%%%", 1, 7, "t"), ElementsAre());
}

TEST_F(Tables, ARollKeepsAThousandFrames) {
    support::writeAsset("元素皮肤配置.csv",
                        "id,roll_count,roll_format-string\n1,1000,a%d\n2,1000000000,b%d\n3,-5,c%d\n");
    const support::LogCapture log;
    const BubbleSkinConfig* skins = BubbleSkinConfig::getInstance();
    EXPECT_EQ(skins->getItem(1)->rollFrames.size(), 1000u);
    EXPECT_EQ(skins->getItem(2)->rollFrames.size(), 1000u);
    EXPECT_EQ(skins->getItem(2)->rollFrames.back(), "b999");
    EXPECT_THAT(skins->getItem(3)->rollFrames, ElementsAre());
    EXPECT_EQ(log.count("元素皮肤配置.csv: the roll \"b%d\" counts 1000000000 frames"), 1);
    // A fruit builds its roll each time it drops: the line comes the first time.
    for (int drop = 0; drop < 3; ++drop)
        EXPECT_EQ(BubbleSkinConfig::rollFrameNames("f%d", 1000000000, 1, "水果配置.csv").size(), 1000u);
    EXPECT_EQ(log.count("水果配置.csv: the roll \"f%d\" counts 1000000000 frames"), 1);
    // Two lines in all, so a count of exactly 1000 and a negative count are both handled without a
    // report.
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
