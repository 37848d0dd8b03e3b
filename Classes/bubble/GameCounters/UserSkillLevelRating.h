#pragma once

#include <limits>
#include <memory>
#include <optional>

namespace ProtoCommon {
class UserSkillLevel;
}

/// Rates the player by the shots that the early levels took, over all attempts up to each one's first win. Levels count
/// from 0.
class UserSkillLevelRating {
public:
    static UserSkillLevelRating* getInstance();

    void onLevelEnd(int level, int steps, bool won);
    /// Both ends are included.
    int getTotalStepNum(int first = std::numeric_limits<int>::min(), int last = std::numeric_limits<int>::max()) const;
    /// The A/B group times 100,000, plus the skill band: 1 (fewest shots) to 5, or 0 for a player who is not rated. A
    /// group too far from 0 for that to fit an int gets the int's nearest end, with one log line.
    int getLevelType() const;

private:
    UserSkillLevelRating();
    ~UserSkillLevelRating();
    void _saveData() const;

    /// All shots up to the first win of the 30th level; 0 until then.
    int _skillValue;
    std::unique_ptr<ProtoCommon::UserSkillLevel> _steps;
    /// The last group whose type was held at an end of the int's range, so that each is logged once.
    mutable std::optional<int> _lastClampedGroup;
};
