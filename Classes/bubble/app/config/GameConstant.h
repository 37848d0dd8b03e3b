#pragma once

/// The ids of `GameConfig`, and what play can take of each number. "game_config.csv" gives their units.
namespace GameConstant {

inline constexpr int kTilt = 0;
inline constexpr int kTableZ = 1;
inline constexpr int kGoldRows = 2;
inline constexpr int kJumpImpulse = 3;
inline constexpr int kGoldImpulse = 4;
inline constexpr int kGoldRowDelay = 5;
inline constexpr int kWorldGravity = 6;
inline constexpr int kFruitGravity = 7;
inline constexpr int kTableY = 8;
inline constexpr int kGoldSkin = 9;
inline constexpr int kOpeningOffset = 10;
inline constexpr int kShotSpeed = 11;
inline constexpr int kGoldRowFrame = 12;
inline constexpr int kEmptyHeight = 13;
inline constexpr int kFruitLayout = 14;
inline constexpr int kBackgrounds = 101;
inline constexpr int kTableScene = 102;
inline constexpr int kComboThresholds = 204;
inline constexpr int kClearSizeThresholds = 205;

/// The values of a number that give a level that can be played and seen. Past them a level hangs, takes no shot,
/// asks for more memory than there is, or is played where the player cannot see it; the reader stops with a line that
/// names the file and the constant (`GameConfig::getFloat(id, least, most)`). The window is 1136 high.
struct Range {
    float least;
    float most;
};

/// Degrees: past 60 the board stands edge-on to the player.
inline constexpr Range kTiltRange{-60, 60};
/// The table lies under the bubbles' centres, at most a few bubbles below.
inline constexpr Range kTableZRange{-300, 0};
/// Upward impulses: one past a thousand throws a bubble far out of the window before it comes down.
inline constexpr Range kImpulseRange{0, 1000};
/// Seconds between two gold rows, which the win waits for.
inline constexpr Range kGoldRowDelayRange{0, 2};
/// Each axis of a gravity.
inline constexpr Range kGravityRange{-500, 500};
/// The launcher stays in the lower half of the window, under the board.
inline constexpr Range kTableYRange{-568, 0};
/// At most two windows above its place, or the opening outlasts what a player waits (a billion never ends).
inline constexpr Range kOpeningOffsetRange{-2272, 2272};
/// Per second: below 300 a shot across the board takes longer than a round may, and a speed of 0 never lands.
inline constexpr Range kShotSpeedRange{300, 100000};
/// The free height between the launcher and the lowest row: below 0 the rows cover the launcher and no shot is
/// taken, and past the window's height the shot flies for ever.
inline constexpr Range kEmptyHeightRange{0, 1136};

/// Whole numbers. Gold rows are at least 0, and those past what can be seen are left out by the reader, with a line.
inline constexpr int kMostGoldSkin = 99999;
/// The levels of one backdrop in the cycle, which is built a picture a level.
inline constexpr int kMostLevelsPerBackdrop = 1000;
/// Combo counts and bubbles of a round: a threshold of 0 or below is reached by every round.
inline constexpr int kLeastThreshold = 1;
inline constexpr int kMostThreshold = 10000;

}  // namespace GameConstant
