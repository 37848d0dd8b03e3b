/*
 * Gives names to the integer kind ids, so that code can compare them with an element's tid. The
 * numbers must agree with those in the data: the tile loader, for one, compares kNormal with a tid
 * read from its table.
 */
#pragma once

/// The element kinds that code outside the kind itself must recognise.
namespace BsKind {

inline constexpr int kNormal = 1;
inline constexpr int kStone = 8;
inline constexpr int kDyeArrow = 10;
inline constexpr int kBomb = 13;
inline constexpr int kFlash = 14;
inline constexpr int kAir = 22;
inline constexpr int kCloud = 26;
inline constexpr int kRock = 29;
inline constexpr int kTurner = 30;
inline constexpr int kMirror = 31;
inline constexpr int kPainter = 32;
inline constexpr int kCanon = 33;
inline constexpr int kGear = 34;
inline constexpr int kSnowBomb = 36;
inline constexpr int kButterfly = 50;
inline constexpr int kWalker = 57;
inline constexpr int kSlime = 64;
inline constexpr int kPlaceholder = 1001;
inline constexpr int kBlocker = 20001;
inline constexpr int kSlime2 = 20002;
inline constexpr int kStoryTarget = 30001;

}  // namespace BsKind
