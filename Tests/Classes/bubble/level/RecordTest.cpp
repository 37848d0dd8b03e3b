/*
 * Records a play, saves it and plays it back to a delegate that notes what it is told. The
 * recorder takes its times from the board, so the tests move the board's clock between inputs. The
 * player is built from the serialized record, starts with replay and hands out the inputs as its
 * own clock is updated. The remaining tests cover an extreme level number and which byte strings
 * count as playable.
 */
#include <gmock/gmock.h>

#include <limits>

#include "bubble/data/proto/ProtoRecord.pb.h"
#include "bubble/level/record/ScreenRecordPlayer.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "support/board/TestBoard.h"

namespace {

using engine::Vec2;
using testing::ElementsAre;
using testing::IsEmpty;

/// A win count of 128 as custom data, which is no valid UTF-8.
const std::string kBinary = "\x08\x80\x01";

// Turns each call into a line of text, so that a test can compare the order and the arguments of
// different callbacks in one list.
struct Audience final : ScreenRecordPlayerDelegate {
    void onTouchBegan(const Vec2& p) override { heard.push_back(fmt::format("down {} {}", p.x, p.y)); }
    void onTouchMove(const Vec2& p) override { heard.push_back(fmt::format("move {} {}", p.x, p.y)); }
    void onTouchEnd(const Vec2& p) override { heard.push_back(fmt::format("up {} {}", p.x, p.y)); }
    void onPlayAct(int kind, const ScreenRecord::Params& params) override {
        heard.push_back(fmt::format("act {} {}", kind, params.at("SkillType")));
    }
    void onSetPropNum(int item, int count) override { heard.push_back(fmt::format("item {} {}", item, count)); }
    void loadLevel(int level, const std::vector<int>& randoms) override {
        heard.push_back(fmt::format("level {} {}", level, fmt::join(randoms, ",")));
    }
    float getBoardTime() override { return 0; }
    void onSetCustomData(const std::string& bytes) override { heard.push_back(bytes); }
    void onPlayEnd(const std::string&) override { heard.push_back("end"); }

    // Empties the list as it returns it, so each expectation sees only what was heard since the
    // previous one.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
    std::vector<std::string> heard;
};

TEST(ScreenRecord, ASavedPlayComesBackInOrderAndOnTime) {
    support::TestBoard board;
    ScreenRecord record(board.get(), false);
    record.levelStart();
    record.recordPropNum(2, 1);
    // The later count for the same item replaces the earlier one: the replay sets item 2 once, to
    // 7.
    record.recordPropNum(2, 7);
    record.recordRandom(11);
    record.recordRandom(0);
    board->update(1);
    record.recordTouchBegan({1, 2});
    record.recordAction(RecordAction_Booster, {{"SkillType", "3"}});
    record.recordTouchMove({3, 4});
    board->update(1);
    record.recordTouchEnd({5, 6});
    record.levelEnd(9, 4, RecordResult::Won, kBinary);
    EXPECT_NEAR(record.getRunSec(), 2, 1e-4);

    ProtoRecord::RecordData saved;
    ASSERT_TRUE(CoreFunc::protobufLoad("ScreenRecord4.dat", &saved));
    EXPECT_EQ(saved.result(), 2);
    // Touches and actions share one count that starts at 1: down, act, move, up. It keeps the
    // order of inputs that have the same time, as the three at one second do.
    EXPECT_EQ(saved.touchend(0).actindex(), 4);

    Audience audience;
    ScreenRecordPlayer player(saved.SerializeAsString(), &audience);
    player.replay();
    // The level was saved as 4 and is loaded as 3, since the file counts from 1. The random number
    // 0 is kept like any other.
    EXPECT_THAT(audience.take(), ElementsAre("item 2 7", kBinary, "level 3 11,0"));
    player.update(1);
    // At exactly one second the inputs recorded at that time are not out yet. The next update
    // brings all three at once.
    EXPECT_THAT(audience.take(), IsEmpty());
    player.update(0.5f);
    EXPECT_THAT(audience.take(), ElementsAre("down 1 2", "act 2 3", "move 3 4"));
    player.update(1);
    player.update(1);
    EXPECT_THAT(audience.take(), ElementsAre("up 5 6", "end"));
}

TEST(ScreenRecord, ARecordOfTheLowestLevelAskedForIsNoLevelBeforeIt) {
    // The file counts levels from 1; the one before the lowest int wrapped to the highest.
    ProtoRecord::RecordData saved;
    saved.set_level(std::numeric_limits<int>::min());
    Audience audience;
    ScreenRecordPlayer player(saved.SerializeAsString(), &audience);
    player.replay();
    // The lowest int is passed on unchanged, where taking 1 from it would overflow. The blank
    // after it is followed by nothing, as no random numbers were recorded.
    EXPECT_THAT(audience.take(), ElementsAre("", fmt::format("level {} ", std::numeric_limits<int>::min())));
}

TEST(ScreenRecord, AReplayWritesNoFileAndOnlyAWholeRecordOfALevelIsPlayable) {
    support::TestBoard board;
    ScreenRecord record(board.get(), true);
    record.recordTouchBegan({1, 2});
    std::string open, closed;
    // Taken before levelEnd, so these bytes lack the end of the level and must not be playable.
    record.serialize(open);
    record.levelEnd(0, 1, RecordResult::Quit, kBinary);
    record.serialize(closed);

    ProtoRecord::RecordData saved;
    // The level ended as 1, so a file would have this name, but a recorder made for a replay
    // writes none.
    EXPECT_FALSE(CoreFunc::protobufLoad(ScreenRecord::fileName(1), &saved));
    EXPECT_TRUE(ScreenRecordPlayer::isPlayable(closed));
    // Dropping the last byte stands for a file that was cut off while it was written.
    for (const std::string& bytes : {std::string(), open, closed.substr(0, closed.size() - 1)}) {
        EXPECT_FALSE(ScreenRecordPlayer::isPlayable(bytes));
    }
}

}  // namespace
