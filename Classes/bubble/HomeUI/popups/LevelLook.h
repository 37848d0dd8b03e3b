#pragma once

#include <string>

/// How the screens name and dress a level.
namespace LevelLook {

enum Difficulty { kNormal = 0, kHard = 1, kSuperHard = 2 };

int difficultyOf(int level);
/// The timeline for a difficulty, such as "困难_进入" for the `suffix` "进入". Unknown difficulties count as normal.
std::string timeline(int difficulty, const std::string& suffix);
/// "Level 1" for level 0, in the player's language.
std::string title(int level);

}  // namespace LevelLook
