/*
 * Keeps a record of the player's statistics in one protobuf message and reports many of them to
 * GTUser under numeric keys. Many public methods just name a field and a key and leave the work to
 * a few private helpers, which differ in whether they add or keep the least value, and in whether
 * they save, mirror or both. The record is loaded once, on first use. A method that does not save
 * leaves its change in memory, where the next saveData writes it with the rest. Some values are
 * only mirrored and never enter the record.
 */
#include "bubble/GameCounters/GTUserCustomIntDicMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "bubble/data/proto/ProtoCommon.pb.h"
#include "bubble_sdk/Utils/BsStrUtils.h"
#include "bubble_sdk/Utils/CoreFunc_Save.h"
#include "tarvenn_sdk/TarVennClass/GTUser/GTUser.h"

using Data = ProtoCommon::CusInDicForGTUserData;

/// The lite runtime has no reflection, so a field is its pair of accessors.
struct GTUserCustomIntDicMgr::Field {
    int32_t (Data::*get)() const;
    void (Data::*set)(int32_t);
};
// `name` is the accessor as protobuf generates it, in lower case: FIELD(aimlinea) pairs aimlinea()
// with set_aimlinea().
#define FIELD(name) (Field{&Data::name, &Data::set_##name})

namespace {

constexpr const char* kFile = "file_for_cus_intdic_mgr.dat";
/// The key of failure code 0 among the counts of failed purchases; a code's key is this plus the code.
constexpr int kFirstPayFailedKey = 100002;
/// The name under which a count of this record that stops at an end is logged.
constexpr const char* kCountsName = "named counts of user statistics";

/// A purchase count as the owner counts it: the low 32 bits of what the file holds, as an int32 field reads them.
int32_t count32(int64_t stored) {
    // A stored 4294967301 reads as 5, and 4294967295 as -1, which countedOn then takes for damage.
    return static_cast<int32_t>(stored);
}

/// A purchase count with `n` added. The record never holds one below zero: such a count is damage and counts on from
/// none, with a line naming it.
int countedOn(int64_t stored, int n, std::string_view what) {
    return base::addedToCount(base::storedCount(count32(stored), what), n, what);
}

/// The keys are those that the gateway knows.
void mirror(int key, int value) {
    // Takes the new value and not the change, so callers that count pass the sum after adding.
    gtuser2::GTUser::getInstance()->updateCustomIntDic(key, value, true);
}

}  // namespace

GTUserCustomIntDicMgr* GTUserCustomIntDicMgr::getInstance() {
    static auto* instance = new GTUserCustomIntDicMgr;
    return instance;
}

GTUserCustomIntDicMgr::GTUserCustomIntDicMgr() : _data(std::make_unique<Data>()) {
    CoreFunc::protobufLoad(kFile, _data.get());
}

GTUserCustomIntDicMgr::~GTUserCustomIntDicMgr() = default;

int GTUserCustomIntDicMgr::memoryClassOf(int megabytes) {
    constexpr int kUpperBounds[] = {512, 1024, 2048, 4096};
    // lower_bound finds the first bound that is not below the size, so a bound belongs to the
    // class it closes: 512 gives 1, 513 gives 2, 4096 gives 4 and anything above gives 5.
    return 1 + static_cast<int>(std::ranges::lower_bound(kUpperBounds, megabytes) - kUpperBounds);
}

// Writes the whole record, including what methods that do not save have left in memory.
void GTUserCustomIntDicMgr::saveData() {
    CoreFunc::protobufSave(kFile, _data.get());
}

int GTUserCustomIntDicMgr::_add(const Field& field, int n) {
    const int sum = base::addedToCount((*_data.*field.get)(), n, kCountsName);
    (*_data.*field.set)(sum);
    return sum;
}

void GTUserCustomIntDicMgr::_addAndSave(const Field& field, int n) {
    _add(field, n);
    saveData();
}

// Does not save: the sum reaches the file only when a later call does.
int GTUserCustomIntDicMgr::_addAndMirror(const Field& field, int n, int key) {
    const int sum = _add(field, n);
    mirror(key, sum);
    return sum;
}

void GTUserCustomIntDicMgr::_addPropNum(const Field& field, int n, int key, const char* logFormat) {
    // The addition happens inside the log's argument, so the counting would go with this line if
    // it were removed. `logFormat` must take exactly one int.
    base::logDebug("{}", base::format(logFormat, _addAndMirror(field, n, key)));
    saveData();
}

// Lowers the field to `value` and mirrors it, or does nothing if `value` is no lower; it does not
// save. With `zeroIsUnset`, a stored 0 means no value yet: 7 is then stored, a following 9 is
// ignored and 5 replaces it. Without it, 0 is a real least that no positive value can replace, so
// the field needs a starting value first.
void GTUserCustomIntDicMgr::_keepLeast(const Field& field, int value, int key, bool zeroIsUnset) {
    const int least = (*_data.*field.get)();
    if (value >= least && !(zeroIsUnset && least == 0)) return;
    (*_data.*field.set)(value);
    mirror(key, value);
}

void GTUserCustomIntDicMgr::alterPayStartTimes(int n) {
    if (n == 0) return;
    const int times = countedOn(_data->paystarttimes(), n, "purchase starts");
    // The record holds no count below zero, even if a negative `n` should bring the sum there.
    _data->set_paystarttimes(std::max(times, 0));
    saveData();
    mirror(100000, times);
    base::logDebug("gt_cusdic_pay-start, times:{}", times);
}

void GTUserCustomIntDicMgr::alterPaySucTimes(int n) {
    if (n == 0) return;
    const int times = countedOn(_data->paysuctimes(), n, "purchases");
    _data->set_paysuctimes(std::max(times, 0));
    saveData();
    mirror(100001, times);
    base::logDebug("gt_cusdic_pay-suc, times:{}", times);
}

void GTUserCustomIntDicMgr::alterPayFailedTimes(int code, int n) {
    if (n == 0) return;
    // The store's failure code may be any int, but the record writes its key before a '-', and so holds only keys
    // from 0 to the largest int: a code whose key lies outside could not be read back, and is not counted.
    const int64_t wideKey = int64_t{kFirstPayFailedKey} + code;
    // The sum is made in 64 bits because a large code would overflow an int. Code 7 gives key
    // 100009; code -100002 gives key 0 and is still counted, while -100003 is refused.
    if (wideKey < 0 || wideKey > std::numeric_limits<int>::max()) {
        base::logWarning(
            "The purchase failure code {} has no key that the counts of failures can hold; it is not "
            "counted",
            code);
        return;
    }
    const int key = static_cast<int>(wideKey);
    std::map<int, int> failures;
    // The counts live in one string of key and count pairs. From 100002-3;100009-1, one more
    // failure with code 7 makes the second count 2. A code met for the first time starts from 0,
    // which the map gives a new key.
    BsStrUtils::parseTo(_data->failedpurchasekvstr(), failures, ';', '-');
    base::addToCount(failures[key], n, "failed purchases");
    const int times = failures[key];
    _data->set_failedpurchasekvstr(BsStrUtils::toString(failures, ';', '-'));
    saveData();
    mirror(key, times);
    base::logDebug("gt_cusdic_pay-failed, error:{}, times:{}", key, times);
}

void GTUserCustomIntDicMgr::alterPurchaseStartOnShopTips(int n) {
    if (n == 0) return;
    const int times = countedOn(_data->purchasestartonshoptips(), n, "purchase starts from the shop tips");
    _data->set_purchasestartonshoptips(std::max(times, 0));
    saveData();
}

void GTUserCustomIntDicMgr::setVipIsOpend(bool opened) {
    _data->set_vipisopend(opened);
    saveData();
}

void GTUserCustomIntDicMgr::setVipWeekTimes(int times) {
    _data->set_vipweektimes(times);
    saveData();
}

void GTUserCustomIntDicMgr::setVipMonthTimes(int times) {
    _data->set_vipmonthtimes(times);
    saveData();
}

void GTUserCustomIntDicMgr::setVipYearTimes(int times) {
    _data->set_vipyeartimes(times);
    saveData();
}

void GTUserCustomIntDicMgr::alterNotificationClickNum(const std::string& name, int n) {
    // Built once. A name must match exactly; an unknown one changes nothing.
    static const std::map<std::string, Field> kFields = {
        {"Notification_Life", FIELD(notificationlifeclicknum)},
        {"Notification_DailyReward", FIELD(notificationdailyrewardclicknum)},
        {"Notification_Leaderboard", FIELD(notificationleaderboardclicknum)},
        {"Notification_BestOffer", FIELD(notificationbestofferclicknum)},
        {"Notification_First", FIELD(notificationfirstclicknum)},
        {"Notification_FreeCoins", FIELD(notificationfreecoinsclicknum)},
    };
    const auto found = kFields.find(name);
    // The addition is part of the condition: it runs only for a known name, and the file is
    // written only when the new count is at least 1.
    if (found != kFields.end() && _add(found->second, n) >= 1) saveData();
}

void GTUserCustomIntDicMgr::alterNotificationTipsNum(int n) {
    _addAndSave(FIELD(notificationtipsnum), n);
}

void GTUserCustomIntDicMgr::alterNotificationTipsBtnContinue(int n) {
    _addAndSave(FIELD(notificationtipsbtncontinue), n);
}

void GTUserCustomIntDicMgr::alterPropBombPowerUseNum(int n) {
    _addPropNum(FIELD(propbombpowerusenum), n, 103001, "gt2-update-CustomInt:炸弹使用数：%d");
}

void GTUserCustomIntDicMgr::alterPropBombPowerTotalNum(int n) {
    _addPropNum(FIELD(propbombpowertotalnum), n, 103002, "gt2-update-CustomInt:炸弹获得总数：%d");
}

// The log text says rocket, so what is counted here is rockets used, not rocks.
void GTUserCustomIntDicMgr::alterPropRockPowerUseNum(int n) {
    _addPropNum(FIELD(proprockpowerusenum), n, 103003, "gt2-update-CustomInt:火箭使用数：%d");
}

void GTUserCustomIntDicMgr::alterPropRockPowerTotalNum(int n) {
    _addPropNum(FIELD(proprockpowertotalnum), n, 103004, "gt2-update-CustomInt:火箭获得总数：%d");
}

void GTUserCustomIntDicMgr::alterChampionPlayEnterTimes(int n) {
    if (n != 0) _addAndSave(FIELD(championplayentertimes), n);
}

void GTUserCustomIntDicMgr::alterRankListEnterTimes(int n) {
    if (n != 0) _addAndSave(FIELD(ranklistentertimes), n);
}

void GTUserCustomIntDicMgr::alterAskLiveTimes(int n) {
    if (n != 0) _addAndSave(FIELD(asklivetimes), n);
}

void GTUserCustomIntDicMgr::alterAskLiveHelpTimes(int n) {
    if (n != 0) _addAndSave(FIELD(asklivehelptimes), n);
}

void GTUserCustomIntDicMgr::setUserHotLevelVersion(int version) {
    // An unchanged version costs neither a report nor a write of the file.
    if (version == _data->userhotlevelversion()) return;
    _data->set_userhotlevelversion(version);
    mirror(100002, version);
    saveData();
}

// The counters from here to alterForceGuidePropsTimes are mirrored but not saved. They do not test
// for 0, so a call with 0 still reports the count.
void GTUserCustomIntDicMgr::alterAimlineA(int n) {
    _addAndMirror(FIELD(aimlinea), n, 103005);
}

void GTUserCustomIntDicMgr::alterAimlineB(int n) {
    _addAndMirror(FIELD(aimlineb), n, 103006);
}

void GTUserCustomIntDicMgr::alterAimlineD(int n) {
    _addAndMirror(FIELD(aimlined), n, 103016);
}

void GTUserCustomIntDicMgr::alterGuideBounceA(int n) {
    _addAndMirror(FIELD(guidebouncea), n, 103008);
}

void GTUserCustomIntDicMgr::alterGuideBounceB(int n) {
    _addAndMirror(FIELD(guidebounceb), n, 103009);
}

void GTUserCustomIntDicMgr::alterGuideBounceC(int n) {
    _addAndMirror(FIELD(guidebouncec), n, 103010);
}

// Returns the count after the addition, unlike the void counters around it.
int GTUserCustomIntDicMgr::alterGuideSwitchA(int n) {
    return _addAndMirror(FIELD(guideswitcha), n, 103012);
}

int GTUserCustomIntDicMgr::alterGuideSwitchB(int n) {
    return _addAndMirror(FIELD(guideswitchb), n, 103013);
}

void GTUserCustomIntDicMgr::alterMissBombTimes(int n) {
    _addAndMirror(FIELD(missbombtimes), n, 103017);
}

void GTUserCustomIntDicMgr::alterCarelessIceBubbleTimes(int n) {
    _addAndMirror(FIELD(carelessicebubbletimes), n, 103018);
}

void GTUserCustomIntDicMgr::alterMissWoodTimes(int n) {
    _addAndMirror(FIELD(misswoodtimes), n, 103019);
}

void GTUserCustomIntDicMgr::alterCarelessIronBubbleTimes(int n) {
    _addAndMirror(FIELD(carelessironbubbletimes), n, 103020);
}

void GTUserCustomIntDicMgr::alterCarelessHangAttachTimes(int n) {
    _addAndMirror(FIELD(carelesshangattachtimes), n, 103021);
}

void GTUserCustomIntDicMgr::alterCarelessBogTimes(int n) {
    _addAndMirror(FIELD(carelessbogtimes), n, 103022);
}

void GTUserCustomIntDicMgr::alterCarelessAttachCaneTimes(int n) {
    _addAndMirror(FIELD(carelessattachcanetimes), n, 103029);
}

void GTUserCustomIntDicMgr::alterCarelessBogSwitchTimes(int n) {
    _addAndMirror(FIELD(carelessbogswitchtimes), n, 103030);
}

void GTUserCustomIntDicMgr::alterCarelessAttachSwitchTimes(int n) {
    _addAndMirror(FIELD(carelessattachswitchtimes), n, 103031);
}

void GTUserCustomIntDicMgr::alterForceGuidePropsTimes(int n) {
    _addAndMirror(FIELD(forceguidepropstimes), n, 103032);
}

// From here to alterClickGameSettingTimes, a change of 0 is dropped and so is not reported either.
void GTUserCustomIntDicMgr::alterFaildTimesWithoutPropBomb(int n) {
    if (n != 0) _addAndMirror(FIELD(faildtimeswithoutpropbomb), n, 103023);
}

void GTUserCustomIntDicMgr::alterFaildTimesWithoutPropRocket(int n) {
    if (n != 0) _addAndMirror(FIELD(faildtimeswithoutproprocket), n, 103024);
}

void GTUserCustomIntDicMgr::alterComboBreakLevel11(int n) {
    if (n != 0) _addAndMirror(FIELD(combobreaklevel11), n, 103025);
}

void GTUserCustomIntDicMgr::alterComboBreakLevel20(int n) {
    if (n != 0) _addAndMirror(FIELD(combobreaklevel20), n, 103026);
}

void GTUserCustomIntDicMgr::alterClickGameSettingTimes(int n) {
    if (n != 0) _addAndMirror(FIELD(clickgamesettingtimes), n, 103041);
}

int GTUserCustomIntDicMgr::alterGuideSwitchC(int value) {
    // Values below 1 are kept out: a stored 0 would read as unset and let any later value replace
    // the least.
    if (value >= 1) _keepLeast(FIELD(guideswitchc), value, 103014, true);
    // Gives back the argument and not the least: with 5 stored and 8 passed it returns 8, where
    // alterUserSeekThreeStar would return 5.
    return value;
}

void GTUserCustomIntDicMgr::alterLevel01UseSteps(int steps) {
    _keepLeast(FIELD(level01usesteps), steps, 103033, true);
}

void GTUserCustomIntDicMgr::alterLevel02UseSteps(int steps) {
    _keepLeast(FIELD(level02usesteps), steps, 103035, true);
}

void GTUserCustomIntDicMgr::alterLevel04UseBombs(int bombs) {
    if (bombs >= 1) _keepLeast(FIELD(level04usebombs), bombs, 103038, true);
}

int GTUserCustomIntDicMgr::alterUserSeekThreeStar(int value) {
    if (value >= 1) _keepLeast(FIELD(userseekthreestar), value, 103040, true);
    return _data->userseekthreestar();
}

// Sets the starting point for alterLevel01LoseSteps, in memory only and whatever was there before.
// That method takes 0 for a real value, so from an empty field no positive number of steps would
// be recorded. From a start of 30, a 12 is kept and a later 20 ignored. The other levels work the
// same way.
void GTUserCustomIntDicMgr::initLevel01LoseSteps(int steps) {
    _data->set_level01losesteps(steps);
}

void GTUserCustomIntDicMgr::initLevel02LoseSteps(int steps) {
    _data->set_level02losesteps(steps);
}

void GTUserCustomIntDicMgr::initLevel03LoseSteps(int steps) {
    _data->set_level03losesteps(steps);
}

void GTUserCustomIntDicMgr::initLevel04LoseSteps(int steps) {
    _data->set_level04losesteps(steps);
}

void GTUserCustomIntDicMgr::alterLevel01LoseSteps(int steps) {
    _keepLeast(FIELD(level01losesteps), steps, 103034, false);
}

void GTUserCustomIntDicMgr::alterLevel02LoseSteps(int steps) {
    _keepLeast(FIELD(level02losesteps), steps, 103036, false);
}

void GTUserCustomIntDicMgr::alterLevel03LoseSteps(int steps) {
    _keepLeast(FIELD(level03losesteps), steps, 103037, false);
}

void GTUserCustomIntDicMgr::alterLevel04LoseSteps(int steps) {
    _keepLeast(FIELD(level04losesteps), steps, 103039, false);
}

void GTUserCustomIntDicMgr::alterAimlineC(int n) {
    // Nothing is recorded here: a 1 is reported as it is, and other arguments do nothing.
    if (n == 1) mirror(103007, 1);
}

void GTUserCustomIntDicMgr::alterGuideBounceD(int n) {
    if (n == 1) mirror(103011, 1);
}

void GTUserCustomIntDicMgr::setIsColorBlindOpen(bool on) {
    mirror(103027, on);
}

void GTUserCustomIntDicMgr::alterAtistBubbleExplodeTimes() {
    // Sends 1 at each call and keeps no running count in the record.
    mirror(103028, 1);
}

void GTUserCustomIntDicMgr::setSystemFontScale(int scale) {
    mirror(103042, scale);
}

void GTUserCustomIntDicMgr::setSumOfFirst5ecpmsForAdinter(int sum) {
    mirror(103043, sum);
}

void GTUserCustomIntDicMgr::memorySize(int megabytes) {
    // Reports the class and not the size: 3000 gives 4.
    mirror(103044, memoryClassOf(megabytes));
}

void GTUserCustomIntDicMgr::alterLevelUseStep(int level, int steps) {
    constexpr int kLastReportedLevel = 599;
    // Each level has a key of its own, from 104001 for level 0 to 104600 for level 599; later
    // levels are not reported.
    if (level <= kLastReportedLevel) mirror(104001 + level, steps);
}
