#include "bubble/GameCounters/UserSkillLevelRating.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

using gtuser2::GTUser;

namespace {

constexpr const char* kFile = "file_for_user_skill_rating.dat";
constexpr const char* kSkillValueKey = "cut_customint3_level";
constexpr int kLastRecordedLevel = 199;
constexpr int kRatingLevel = 29;
/// The first win of each of these levels reports the shots so far as that custom int.
constexpr std::pair<int, int> kReportPositions[] = {{9, 3}, {14, 4}, {19, 5}};

int bandOf(int group, int skillValue) {
    // The least value of each band.
    constexpr std::array kGroup63 = {1, 569, 671, 865, 1291};
    constexpr std::array kGroups65And66 = {1, 751, 871, 1211, 1451};
    if (group != 63 && group != 65 && group != 66) return 0;
    const auto& starts = group == 63 ? kGroup63 : kGroups65And66;
    return static_cast<int>(std::ranges::upper_bound(starts, skillValue) - starts.begin());
}

}  // namespace

UserSkillLevelRating* UserSkillLevelRating::getInstance() {
    static auto* instance = new UserSkillLevelRating;
    return instance;
}

UserSkillLevelRating::UserSkillLevelRating()
    : _skillValue(engine::UserDefault::getInstance()->getIntegerForKey(kSkillValueKey)),
      _steps(std::make_unique<ProtoCommon::UserSkillLevel>()) {
    CoreFunc::protobufLoad(kFile, _steps.get());
    // Shots are never fewer than none: a count below 0 comes from a damaged file, and would take the sums below the
    // shots that the other levels took. It reads as none.
    int negative = 0;
    for (auto& [level, unit] : *_steps->mutable_data()) {
        if (unit.stepnum() >= 0) continue;
        unit.set_stepnum(0);
        ++negative;
    }
    if (negative)
        base::logWarning("the skill rating file '{}' gives {} levels a count of shots below 0; they read as none",
                         kFile, negative);
}

UserSkillLevelRating::~UserSkillLevelRating() = default;

void UserSkillLevelRating::onLevelEnd(int level, int steps, bool won) {
    if (MPlayerData::getInstance()->getLastLevel() > kLastRecordedLevel) return;
    auto& unit = (*_steps->mutable_data())[level];
    if (unit.ispassed()) return;
    unit.set_ispassed(won);
    unit.set_stepnum(base::addedToCount(unit.stepnum(), steps, "a level's shots for the skill rating"));
    _saveData();
    if (!won) return;

    for (const auto& [reportLevel, position] : kReportPositions) {
        if (level == reportLevel) GTUser::getInstance()->customInt(position, getTotalStepNum());
    }
    if (level == kRatingLevel)
        engine::UserDefault::getInstance()->setIntegerForKey(kSkillValueKey, _skillValue = getTotalStepNum());
}

void UserSkillLevelRating::_saveData() const {
    CoreFunc::protobufSave(kFile, _steps.get());
}

int UserSkillLevelRating::getTotalStepNum(int first, int last) const {
    int total = 0;
    for (const auto& [level, unit] : _steps->data()) {
        // The file's counts may be anything; the total stops at the ends of an int rather than wrap.
        if (level >= first && level <= last) total = base::addSaturated(total, unit.stepnum());
    }
    return total;
}

int UserSkillLevelRating::getLevelType() const {
    constexpr std::int64_t kGroupFactor = 100000;
    const int group = GTUser::getInstance()->getUserGroup();
    const int band = bandOf(group, _skillValue);
    // Only groups within about 21,000 of 0 have a type that an int holds; the others are held at its nearest end.
    const std::int64_t wide = group * kGroupFactor + band;
    const int type = static_cast<int>(
        std::clamp<std::int64_t>(wide, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (type != wide && std::exchange(_lastClampedGroup, group) != group)
        base::logWarning("the A/B group {} has no level type that statistics can hold; they are given {}", group, type);
    CoreFunc::bubLog(base::format("custom3等级：%d（%d），关卡类型：%d", band, _skillValue, type));
    return type;
}
