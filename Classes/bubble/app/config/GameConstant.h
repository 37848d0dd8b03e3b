#pragma once

/// The ids of `GameConfig`. "game_config.csv" gives their units.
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

}  // namespace GameConstant
