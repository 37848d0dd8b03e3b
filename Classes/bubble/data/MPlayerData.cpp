/*
 * Holds the player's progress in two protobuf messages, one for level results and one for the
 * other records, which the constructor loads once and getters then read from memory. A change goes
 * into the message first, and a save rewrites that message's whole file. The last level is not
 * stored: it is worked out from the results on loading and raised as levels are won. Going to the
 * background saves the general record, which also carries out launch counts that were only changed
 * in memory; coming back may count another launch.
 */
#include "bubble/data/MPlayerData.h"

#include <set>

#include <fmt/ranges.h>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/app/config/TimeModule.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/CoreFunc_Log.h"
#include "bubble_sdk/Utils/CoreFunc_Random.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/GTUser/DayCount.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

namespace {

constexpr char kUserDataFile[] = "archived_for_userdata.dat";
constexpr char kResultsFile[] = "ffulinfo.dat";
constexpr char kTotalSkillKey[] = "playdata_totalSkill";

constexpr int kUnlockedScore = 1000;
/// Levels are passed one at a time, and no play reaches the level of this index (a thousand levels a day for over 270
/// years), so a result stored at or past it is damage; near the top of an int, the map's arithmetic on the level after
/// it overflowed.
constexpr int kLevelsNoPlayReaches = 99'999'999;
/// The debug unlock writes a result for every level below the count, so a count of the largest int held the game for
/// minutes and filled the memory; this many make a results file of about a megabyte, written in a blink.
constexpr int kMostUnlockedLevels = 100'000;

}  // namespace

MPlayerData* MPlayerData::getInstance() {
    // Never deleted, so the destructor and the listeners' removal do not run among the other
    // statics at exit.
    static auto* instance = new MPlayerData;
    return instance;
}

MPlayerData::MPlayerData()
    : _results(std::make_unique<ProtoCommon::UserLevelInfo>()),
      _userData(std::make_unique<ProtoCommon::UserData>()),
      _totalSkill(engine::UserDefault::getInstance()->getIntegerForKey(kTotalSkillKey)),
      _backgroundListener("CustomEvent_AppEnterBackground", [this](auto&) { applicationDidEnterBackground(); }),
      _foregroundListener("CustomEvent_AppEnterForeground", [this](auto&) { applicationWillEnterForeground(); }) {
    CoreFunc::protobufLoad(kResultsFile, _results.get());
    CoreFunc::protobufLoad(kUserDataFile, _userData.get());
    // Copied now, because the first trip to the background overwrites the stored time with this
    // run's.
    _lastLoginTime = _userData->lastlogintime();
    getPlayerData();
}

// Defined here, where the message types are complete: the header only declares them, and
// unique_ptr needs the full type to delete one.
MPlayerData::~MPlayerData() = default;

void MPlayerData::getPlayerData() {
    _loadLives();
    _lastLevel = 0;
    // A protobuf map iterates in no fixed order; the set makes the warning list the levels in
    // ascending order.
    std::set<int> unreached;
    for (const auto& [level, result] : _results->levelsinfo()) {
        if (level >= kLevelsNoPlayReaches) {
            unreached.insert(level);
            continue;
        }
        // The highest result decides, and gaps do not matter: results for 0, 1 and 4 give 5. No
        // results give 0.
        _lastLevel = std::max(_lastLevel, level + 1);
    }
    if (!unreached.empty()) {
        base::logWarning("Results are stored for levels that no play reaches, which are read as not passed: {}",
                         fmt::join(unreached, ", "));
    }
    // Only this method ties the two together. A later win raises `_lastLevel` alone, so the values
    // can differ until the next call or `setUnlockLevel`.
    _unlockLevel = _lastLevel;
}

void MPlayerData::dataSave() {
    CoreFunc::protobufSave(kUserDataFile, _userData.get());
}

void MPlayerData::_saveUserLevelInfo() {
    CoreFunc::protobufSave(kResultsFile, _results.get());
}

void MPlayerData::saveProgress(int level, int score, int stars) {
    getInstance()->saveLevelData(level, {.stars = stars, .score = score}, true);
}

// Creates the level's item if it has none. `_lastLevel` only rises here: replaying level 3 when it
// stands at 10 leaves 10. Without `save` the result stays in memory, which lets a bulk change
// write the file once.
void MPlayerData::saveLevelData(int level, const MPlayerLevel& result, bool save) {
    ProtoCommon::UserLevelInfo_LevelItem& item = (*_results->mutable_levelsinfo())[level];
    item.set_starcount(result.stars);
    item.set_levelscore(result.score);
    if (save) _saveUserLevelInfo();
    _lastLevel = std::max(_lastLevel, level + 1);
}

MPlayerLevel MPlayerData::getUserLevel(int level) const {
    // Looks up with find, since the map's operator[] would add an empty item, and any item counts
    // as a passed level in `getPlayerData`.
    const auto item = _results->levelsinfo().find(level);
    if (item == _results->levelsinfo().end()) return {};
    return {.stars = item->second.starcount(), .score = item->second.levelscore()};
}

int MPlayerData::getLevelFailedTimes(int level) const {
    const ProtoCommon::LevelData* record = getLevelData(level);
    return record ? record->failedtimes() : 0;
}

void MPlayerData::setLevelFailedTimes(int level, int count) {
    if (level < 0) return;
    // Must come first: without a record `getLevelData` returns null, which the next line would
    // dereference. With 3 records, level 5 adds three more, for indices 3 to 5.
    dataResize(level);
    getLevelData(level)->set_failedtimes(count);
    dataSave();
}

void MPlayerData::dataResize(int level) {
    while (_userData->levellist_size() <= level) _userData->add_levellist();
}

// The pointer leads into the live message although the method is const, so a caller's change
// through it is kept in memory and reaches the file with the next `dataSave`.
ProtoCommon::LevelData* MPlayerData::getLevelData(int level) const {
    return level >= 0 && level < _userData->levellist_size() ? _userData->mutable_levellist(level) : nullptr;
}

int MPlayerData::getWinComboCount() const {
    return _userData->wincombocount();
}

void MPlayerData::setWinComboCount(int count) {
    _userData->set_wincombocount(count);
    dataSave();
}

// The last open level gets no result, as it is still to be played. A count of 10 stores results
// for levels 0 to 8, makes 9 the last level and passes 9 to the listener. A count of 1 just clears
// the results.
void MPlayerData::unLockLevel(int count, int stars) {
    if (count < 1) return;
    if (count > kMostUnlockedLevels) {
        base::logWarning("{} levels cannot be unlocked at once; {} are", count, kMostUnlockedLevels);
        count = kMostUnlockedLevels;
    }
    _results->clear_levelsinfo();
    for (int level = 0; level < count - 1; ++level) {
        saveLevelData(level, {stars == kRandomStars ? CoreFunc::randomInt(0, stars) : stars, kUnlockedScore}, false);
    }
    _saveUserLevelInfo();
    // Needed because `saveLevelData` can only raise the last level: after an unlock of 10 by a
    // player at 50, this recount brings it down to 9.
    getPlayerData();
    if (_unlockListener) _unlockListener(count - 1);
}

bool MPlayerData::init() {
    // Zero stands for not stored yet, so the first login is stamped once and later launches keep
    // it.
    if (getFirstLoginTime() == 0) {
        _userData->set_firstlogintime(turn2Second());
        dataSave();
    }
    const int today = getTodayIndex();
    // Logged before this launch is counted, so the day's first launch shows 0.
    CoreFunc::bubLog(base::format("当前天:%d， 启动次数:%d", today, getDayLaunchTimes(today)));
    _countLaunch(today);
    return true;
}

int MPlayerData::getTodayIndex() const {
    return gtuser2::GTUser::getInstance()->getTodayIndex();
}

void MPlayerData::applicationDidEnterBackground() {
    _backgroundTime = turn2Second();
    _userData->set_lastlogintime(_backgroundTime);
    dataSave();
}

void MPlayerData::applicationWillEnterForeground() {
    const long now = turn2Second();
    // Compares calendar days, not hours: two minutes across midnight take this branch. As the
    // hour's test is the else, a long night away counts one launch, not two.
    if (localDayTo19000101(now) != localDayTo19000101(_backgroundTime)) {
        CoreFunc::bubLog("回到前台跨天了,上一天启动次数加1");
        _countLaunch(getTodayIndex() - 1);
    } else if (now - _backgroundTime > TimeModule::kHour) {
        CoreFunc::bubLog("进入后台超过一个小时，启动次数加1");
        _countLaunch(getTodayIndex());
    }
}

void MPlayerData::_countLaunch(int day) {
    // A damaged save may hold the day's count at the largest int, where it stays.
    setDayLaunchTimes(day, base::addedToCount(getDayLaunchTimes(day), 1, "launches of the day"));
}

int MPlayerData::getDayLaunchTimes(int day) const {
    const auto& launches = _userData->daylaunchtimes();
    // Checks first because `at` fails on a missing key.
    return launches.contains(day) ? launches.at(day) : 0;
}

void MPlayerData::setDayLaunchTimes(int day, int count) {
    (*_userData->mutable_daylaunchtimes())[day] = count;
}

long MPlayerData::getFirstLoginTime() const {
    return _userData->firstlogintime();
}

bool MPlayerData::isRegisteredNotification() const {
    return _userData->registerednotification();
}

void MPlayerData::registeredNotification() {
    _userData->set_registerednotification(true);
    dataSave();
}

bool MPlayerData::isColorBlindnessMode() const {
    return _userData->colorblindnessmode();
}

void MPlayerData::setColorBlindnessMode(bool on) {
    // An unchanged value neither writes the file nor notifies anyone. On a change the event goes
    // out last, so listeners already read the new mode.
    if (on == isColorBlindnessMode()) return;
    _userData->set_colorblindnessmode(on);
    dataSave();
    engine::EventDispatcher::getInstance()->dispatch(kColorBlindnessChangedEvent);
}

void MPlayerData::addTotalSkill() {
    // The game stores no count below zero: one that the store holds is damage and counts on from none.
    constexpr const char* kWhat = "the boosters ever used";
    setTotalSkill(base::addedToCount(base::storedCount(_totalSkill, kWhat), 1, kWhat));
}

// This total lives in the settings store rather than in the messages, so `dataSave` does not cover
// it; the flush writes it out at once.
void MPlayerData::setTotalSkill(int count) {
    _totalSkill = count;
    engine::UserDefault::getInstance()->setIntegerForKey(kTotalSkillKey, count);
    engine::UserDefault::getInstance()->flush();
}
