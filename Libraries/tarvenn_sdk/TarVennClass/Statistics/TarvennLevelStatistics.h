#pragma once

#include <array>
#include <string>

#include "base/Json.h"
#include "tarvenn_sdk/TarVennClass/Statistics/LevelAction.h"

/// The outcome that a replay record carries.
enum REPLAY_STATE : int { REPLAY_STATE_FAIL = 0, REPLAY_STATE_WIN = 1, REPLAY_STATE_QUIT = 2, REPLAY_STATE_RETRY = 3 };

/// Turns each level event of the game into a level record for the maker's level-statistics gateway, and each ended
/// play into a replay record. On the way it keeps the per-level counters, tells the user statistics, the SDK and the
/// ads that a level started or ended, and feeds the level-action history. Records go out only from installs sampled
/// for level statistics. Main thread only.
///
/// Level numbers are the game's level index plus one.
class TarvennLevelStatistics {
public:
    /// Handed on to the user statistics as they are.
    using Params = base::Json::Object;

    static TarvennLevelStatistics* getInstance();

    void levelStart_statistics(int levelType, int level);
    void levelFinish_statistics(int levelType, int level, int shots, int score, int stars, int skill, int totalSkill,
                                const std::string& text, const Params& params);
    /// `skill` and `totalSkill` are the player's current and total skill counters.
    void levelFail_statistics(int levelType, int level, int skill, int totalSkill, const std::string& text,
                              const Params& params);
    void levelQuit_statistics(int levelType, int level, int skill, int totalSkill, const std::string& text,
                              const Params& params);
    /// The player restarts the level.
    void levelReplay_statistics(int levelType, int level, int skill, int totalSkill, const std::string& text,
                                const Params& params);
    /// A start record with no level attempt.
    void statistics_event_with_level(int levelType, int level);

    /// Callers pass the shots as `number1`, the play seconds as `number2` and zeros for the rest. `replay` is opaque.
    void statistics_uploadReplay(int levelType, int level, REPLAY_STATE state, const std::string& replay, int number1,
                                 int number2, int number3, int number4, int number5, int number6, int number7,
                                 int number8);

    /// Local midnight of the day of the first record, in epoch seconds. The first call after install fixes it.
    int64_t getUpladReplayFirstTime();

    /// The client second at which the running level started, -1 while none runs.
    void setCurEnterLevelTimeSec(int64_t seconds) { _entrySecond = seconds; }
    int64_t getCurEnterLevelTimeSec() const { return _entrySecond; }

    /// An index out of range changes nothing.
    void setLevelGameSpareForIndex(int index, int value);
    void setPlayerGameSpareForIndex(int index, int value);
    const std::array<int, 10>& getLevelGameSpareList() const { return _levelSpare; }
    const std::array<int, 6>& getPlayerGameSpareList() const { return _playerSpare; }

private:
    TarvennLevelStatistics() = default;

    struct Values {
        int value1 = 0, value2 = 0, value3 = 0, value4 = 0, value5 = 0;
    };

    void _levelInfoEvent(int levelType, int level, LEVEL_STATE eventType, const Values& values, std::string text,
                         int rl, const Params& params);
    void _levelAction_statistics(int levelType, int level, LEVEL_STATE state);
    /// Steps that every event takes, sampled or not. Returns the play time in seconds.
    int _bookEvent(int level, LEVEL_STATE eventType, const Values& values, const Params& params);
    void _postLevelRecord(int levelType, int level, LEVEL_STATE eventType, const Values& values, std::string text,
                          int rl, int playTime);

    std::array<int, 10> _levelSpare{};
    std::array<int, 6> _playerSpare{};
    int64_t _entrySecond = -1;
};
