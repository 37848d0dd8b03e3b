/*
 * Keeps a protobuf save with revive counters and the level where the win target was first met, and
 * reports cleared levels to ItemModule and the log. A play begins with onGameStart, which clears
 * the two per-play counts and decides whether the play counts; onGameSuccess reads them at the
 * end. Both methods that change the save write it out at once. Level arguments count from zero,
 * and leave for the log and the user statistics as level + 1.
 */
#include "bubble/data/SuperPropsStatistics.h"

#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/data/ItemModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble/data/SuperPropsModule.h"
#include "bubble/data/proto/ProtoSuperProps.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace {

constexpr char kSaveFile[] = "data_file_super_props.dat";
constexpr char kLogTag[] = "super";
// An exclusive bound: level 299, logged as 300, is the last that counts.
constexpr int kCountedLevels = 300;

bool isTargetReached() {
    const SuperPropsModule* props = SuperPropsModule::getInstance();
    return props->getWinCount() >= props->getTarget();
}

// The auto parameter lets the revive and the prop messages share this line, since both have these
// four counters.
void logCounters(const char* title, const auto& counters) {
    CoreFunc::bubLog(base::format("%s：三连胜：%d 十胜:%d 非三且非十:%d 三连且十:%d", title, counters.streak3_count(),
                                  counters.win10_count(), counters.other_count(), counters.streak3_and_win10_count()),
                     kLogTag);
}

}  // namespace

SuperPropsStatistics* SuperPropsStatistics::getInstance() {
    static auto* instance = new SuperPropsStatistics;
    return instance;
}

SuperPropsStatistics::SuperPropsStatistics() : _saved(std::make_unique<ProtoSuperProps::UserData>()) {
    CoreFunc::protobufLoad(kSaveFile, _saved.get());
}

// Must run before the play's bonus times and rainbows are set, because it resets both. A level
// other than the player's last one leaves _counted false, and onGameSuccess then does nothing.
void SuperPropsStatistics::onGameStart(int level) {
    _bonusTimeCount = 0;
    _genRainbowCount = 0;
    _counted = level < kCountedLevels && level == MPlayerData::getInstance()->getLastLevel();
}

void SuperPropsStatistics::onGameSuccess(int level, int steps) {
    if (!_counted) return;
    const ItemModule::Amounts counts{{ItemProp_FirstClearMoves, steps},
                                     {ItemProp_FirstClearBonusTimes, _bonusTimeCount},
                                     {ItemProp_FirstClearChargedRainbows, _genRainbowCount}};
    ItemModule::getInstance()->exchangeItems(IAPPlacement_InLevel, ItemProp_None, 0, &counts);
    CoreFunc::bubLog(base::format("关卡：%d, 关卡步数:%d, 彩带时刻触发次数：%d, 充能彩虹球生成个数:%d", level + 1,
                                  steps, _bonusTimeCount, _genRainbowCount),
                     kLogTag);

    // A stored level other than zero ends the method here, so a later success does not replace it.
    if (_saved->first_target_level() != 0 || !isTargetReached()) return;
    // The save keeps the level counted from zero: 41 is stored as 41 but reported as 42.
    _saved->set_first_target_level(level);
    _saveData();
    constexpr int kFirstStreakPosition = 12;
    gtuser2::GTUser::getInstance()->customInt(kFirstStreakPosition, level + 1);
    CoreFunc::bubLog(base::format("第一次满十胜关卡:%d", level + 1), kLogTag);
}

// Does not look at _counted, so revives in a replayed level below the bound are counted too.
void SuperPropsStatistics::onUseReborn(int level) {
    if (level >= kCountedLevels) return;
    // Creates the submessage if the save has none. The reference edits _saved in place, so
    // _saveData writes the new count.
    ProtoSuperProps::ReBorn& revives = *_saved->mutable_reborn();
    // A count that the file holds below zero is damage and counts on from none.
    const auto raised = [](int stored, std::string_view what) {
        return base::addedToCount(base::storedCount(stored, what), 1, what);
    };
    if (isTargetReached()) {
        revives.set_win10_count(raised(revives.win10_count(), "revivals on a streak"));
    } else {
        revives.set_other_count(raised(revives.other_count(), "other revivals"));
    }
    _saveData();
    logCounters("复活", revives);
}

void SuperPropsStatistics::print() const {
    logCounters("复活", _saved->reborn());
    logCounters("选择道具", _saved->props());
}

void SuperPropsStatistics::_saveData() {
    CoreFunc::protobufSave(kSaveFile, _saved.get());
}
