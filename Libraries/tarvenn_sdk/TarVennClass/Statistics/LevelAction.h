#pragma once

#include <cstdint>
#include <string>

/// What happened to a level: the event type of the level reports and the end state of a level attempt.
enum LEVEL_STATE : int {
    LEVEL_STATE_NONE = -1,
    /// The app went to the background during the attempt. Only the crash-safe copy holds it.
    LEVEL_STATE_INTERRUPTED = 0,
    LEVEL_STATE_START = 1,
    LEVEL_STATE_WIN = 2,
    LEVEL_STATE_FAIL = 3,
    LEVEL_STATE_QUIT = 4,
    LEVEL_STATE_REPLAY = 5,
};

/// One attempt at a level. Times are seconds since the Unix epoch on the device clock.
struct LevelAction {
    int32_t levelId = 0;
    int32_t levelType = 0;
    /// Seconds since 1970, kept whole in the table and its copy. A row that an older version wrote past 2038, wrapped
    /// below 0, stays as written, as the table's own selections see it.
    int64_t startTime = 0;
    int64_t endTime = 0;
    int32_t endState = LEVEL_STATE_NONE;
    /// Seconds.
    int32_t playTime = 0;

    bool operator==(const LevelAction&) const = default;
};

/// An attempt as the first layout of the table kept it: the level type and id joined as "type_id".
struct LevelActionOld {
    std::string levelKey;
    /// Seconds since 1970, kept whole in the table and its copy. A row that an older version wrote past 2038, wrapped
    /// below 0, stays as written, as the table's own selections see it.
    int64_t startTime = 0;
    int64_t endTime = 0;
    int32_t endState = LEVEL_STATE_NONE;
    int32_t playTime = 0;

    /// A key that is not two numbers joined by "_" gives type 0 and id 0, which no query counts as a level.
    LevelAction toLevelAction() const;
};
