/*
 * Keeps the player's progress, counters and "already sent" marks in the platform's key-value
 * store. A method builds its key, often from a level, a day or the app version, and passes it to
 * the small wrappers at the end, which call TarvennPlatform. Counts go through `base::storedCount`
 * when read and `base::addedToCount` when raised. Some values are also held in memory, and their
 * setters must keep both places in step. The crash count goes to `engine::UserDefault` instead,
 * and the ad texts are encrypted before they are stored.
 */
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr int kUuidLength = 50;
constexpr int kSecondsPerMinute = 60;
// Any value but 0 would serve, as `getFirstLevelState` compares with 0.
constexpr int kFirstLevelMarker = 99;

// These texts name data already saved on devices. Changing one hides the old value; with this key,
// a returning player would count as new.
constexpr const char* kNewUserKey = "isNewUser_1";
constexpr const char* kUuidKey = "RandomUUID";
constexpr const char* kDeviceIdKey = "UserDeviceId";
constexpr const char* kCrashKey = "TRCrashTimes";
constexpr const char* kAdVipKey = "isAdVipUserSend";
constexpr const char* kDeviceInfoKey = "UserBehaviorIsDeviceInfoSendFinished";
constexpr const char* kAdVersionKey = "TarvennServerConfigAdVersion";
constexpr const char* kAdPackagesKey = "TarvennAdPackageSet";

// Patterns for base::format.
constexpr const char* kPlaysKey = "PlayNumForLevel:%d";
constexpr const char* kFailsKey = "%dlevelFailNum";
constexpr const char* kQuitsKey = "%dlevelQuitNum";
constexpr const char* kAdClicksKey = "%dLevelAdClick";
constexpr const char* kAdClicksSentKey = "%dIsLevelAdClickSend";
constexpr const char* kFirstLevelKey = "%d%d%d";
constexpr const char* kRecordSentKey = "%dSendScreenRecordFinished";
constexpr const char* kDayShowsKey = "AdDayShowNum%d";
constexpr const char* kServerConfigKey = "TarvennServerConfig%d";
// `%s` takes a C string, hence the `c_str()` at its uses.
constexpr const char* kAdDataKey = "%sTarvennAdDataArrayString";

/// Whether the first launch still has to be stored under `key`. It is stored once, as a time since 1970, and 0 stands
/// for none: one before 1970 is damage, which put the first launch decades back, and this launch is taken as the first,
/// with a line.
bool isFirstLaunchUnset(int64_t stored, const char* key) {
    if (stored < 0) {
        base::logWarning(
            "The first launch under {} is stored as {}, before 1970, and this launch is taken as the first", key,
            stored);
    }
    // 0 and -5 both give true, the second after a warning, and 1700000000 gives false. The callers
    // save the present time right after a true.
    return stored <= 0;
}

}  // namespace

using base::format;

TarvennFile* TarvennFile::getInstance() {
    static auto* instance = new TarvennFile;
    return instance;
}

// The first call stores 1, so a second look at the store would already say "not first". The answer
// is therefore kept in memory and stays the same for the whole run.
bool TarvennFile::isFirstLaunchGame() {
    if (!_isFirstLaunch) {
        _isFirstLaunch = getPlatformIntForKey(kNewUserKey) == 0;
        if (*_isFirstLaunch) setPlatformIntForKey(kNewUserKey, 1);
    }
    return *_isFirstLaunch;
}

// Looks in memory, then in the store, and makes a new id only when both are empty. It is saved at
// once so that later runs find the same one.
std::string TarvennFile::getRandomUUID() {
    if (_randomUUID.empty()) _randomUUID = getPlatformStringForKey(kUuidKey);
    if (_randomUUID.empty()) {
        _randomUUID = TarvennTool::randomString(kUuidLength);
        setPlatformStringForKey(kUuidKey, _randomUUID);
    }
    return _randomUUID;
}

std::string TarvennFile::getDeviceId() {
    // The lock is never held over a call into Java, whose threads ask for this id while holding locks of their own.
    std::unique_lock lock(_deviceIdMutex);
    if (_deviceId.empty()) {
        lock.unlock();
        std::string stored = getPlatformStringForKey(kDeviceIdKey);
        lock.lock();
        // Checked again because `setDeviceId` may have run while the lock was released, and its
        // newer id must not be replaced by the older stored one.
        if (_deviceId.empty()) _deviceId = std::move(stored);
    }
    return _deviceId;
}

void TarvennFile::setDeviceId(const std::string& id) {
    // Written before the lock is taken, for the reason given in `getDeviceId`.
    setPlatformStringForKey(kDeviceIdKey, id);
    const std::lock_guard lock(_deviceIdMutex);
    _deviceId = id;
}

int64_t TarvennFile::getFirstLaunchSec() {
    if (isFirstLaunchUnset(base::fromStoredSeconds(_firstLaunchSec.get()), "TarvennFirstLaunchSec")) {
        saveCurTimeToFirstLaunchSec();
    }
    // Read again after the possible save, so the first call already returns the time it has
    // stored.
    return base::fromStoredSeconds(_firstLaunchSec.get());
}

void TarvennFile::saveCurTimeToFirstLaunchSec() {
    setFirstLaunchSec(getTime());
}

// Has a stored value of its own and is not derived from the seconds.
int64_t TarvennFile::getFirstLaunchMin() {
    if (isFirstLaunchUnset(_firstLaunchMin.get(), "TarvennFirstLaunchMin")) saveCurTimeToFirstLaunchMin();
    return _firstLaunchMin.get();
}

void TarvennFile::saveCurTimeToFirstLaunchMin() {
    // The division drops the rest: 1700000000 seconds become 28333333 minutes.
    setFirstLaunchMin(getTime() / kSecondsPerMinute);
}

// 0 stands for "none stored". The first call saves the running version, and later updates of the
// app leave it alone.
int TarvennFile::getFirstVersionCode() {
    if (_firstVersionCode.get() == 0) saveFirstVersionCode();
    return _firstVersionCode.get();
}

void TarvennFile::saveFirstVersionCode() {
    _firstVersionCode.set(TarvennPlatform::getAppVersion());
}

// Comes from the platform at each call and has no link to the saved first launch.
long TarvennFile::getFirstInstallTime() {
    return TarvennPlatform::getInstallTime();
}

std::string TarvennFile::getIpCountryCode() {
    return getPlatformStringForKey("returnCountry");
}

int TarvennFile::getCrashTimes() {
    return base::storedCount(engine::UserDefault::getInstance()->getIntegerForKey(kCrashKey, 0), "crashes");
}

void TarvennFile::addCrashRecord() {
    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kCrashKey, base::addedToCount(getCrashTimes(), 1, "crashes"));
    // Asks for the count to be written now, since a crashing process may not reach a later save.
    settings->flush();
}

// Can only rise: with 12 stored, 9 changes nothing and 13 is written.
void TarvennFile::setMaxLevel(int level) {
    if (_maxLevel.get() < level) _maxLevel.set(level);
}

int TarvennFile::getPlayNumForLevel(int level) {
    int& plays = _playsByLevel[level];
    // 0 in the map also means "not read yet", so a level without plays is looked up at each call,
    // and other counts come from memory.
    if (plays == 0) plays = base::storedCount(getPlatformIntForKey(format(kPlaysKey, level)), "the level's plays");
    return plays;
}

// Starts from the getter, so that plays of earlier runs count: a stored 4 becomes 5. The map must
// be updated with the store, or the getter would go on returning 4 from memory.
void TarvennFile::addPlayNumForLevel(int level) {
    const int plays = base::addedToCount(getPlayNumForLevel(level), 1, "the level's plays");
    _playsByLevel[level] = plays;
    setPlatformIntForKey(format(kPlaysKey, level), plays);
}

// Not held in memory, unlike the plays, so `addLevelFailNum` has just the store to update. Quits
// work the same way.
int TarvennFile::getLevelFailNum(int level) {
    return base::storedCount(getPlatformIntForKey(format(kFailsKey, level)), "the level's fails");
}

void TarvennFile::addLevelFailNum(int level) {
    setPlatformIntForKey(format(kFailsKey, level), base::addedToCount(getLevelFailNum(level), 1, "the level's fails"));
}

int TarvennFile::getLevelQuitNum(int level) {
    return base::storedCount(getPlatformIntForKey(format(kQuitsKey, level)), "the level's quits");
}

void TarvennFile::addLevelQuitNum(int level) {
    setPlatformIntForKey(format(kQuitsKey, level), base::addedToCount(getLevelQuitNum(level), 1, "the level's quits"));
}

int TarvennFile::getLevelAdClick(int level) {
    return base::storedCount(getPlatformIntForKey(format(kAdClicksKey, level)), "the level's ad clicks");
}

// Takes the new total, not an amount to add.
void TarvennFile::setLevelAdClick(int level, int count) {
    setPlatformIntForKey(format(kAdClicksKey, level), count);
}

int TarvennFile::getLevelAdClickSend(int level) {
    return getPlatformIntForKey(format(kAdClicksSentKey, level));
}

void TarvennFile::setLevelAdClickSendFinished(int level) {
    setPlatformIntForKey(format(kAdClicksSentKey, level), 1);
}

// True while the store holds 0 for this combination. All three numbers form the key, so the setter
// must be given the same ones.
bool TarvennFile::getFirstLevelState(int argument, int level, int eventType) {
    return getPlatformIntForKey(format(kFirstLevelKey, argument, level, eventType)) == 0;
}

void TarvennFile::setFirstLevelState(int argument, int level, int eventType) {
    setPlatformIntForKey(format(kFirstLevelKey, argument, level, eventType), kFirstLevelMarker);
}

bool TarvennFile::isSendScreenRecordFinished(int level) {
    return getPlatformBoolForKey(format(kRecordSentKey, level));
}

void TarvennFile::setSendScreenRecordFinished(int level) {
    setPlatformBoolForKey(format(kRecordSentKey, level), true);
}

// The day is part of the key, so a new day starts its own count and nothing has to be reset.
int TarvennFile::getAdShowForDay(int day) {
    return base::storedCount(getPlatformIntForKey(format(kDayShowsKey, day)), "the day's ads shown");
}

void TarvennFile::setAdShowForDay(int day, int count) {
    setPlatformIntForKey(format(kDayShowsKey, day), count);
}

// Just a true is kept in memory. While it is false the store is asked at each call, which is how a
// mark set by `setAdVipUserSend`, which leaves the member alone, is noticed.
bool TarvennFile::getAdVipUserSend() {
    if (!_isAdVipUserSent) _isAdVipUserSent = getPlatformBoolForKey(kAdVipKey);
    return _isAdVipUserSent;
}

void TarvennFile::setAdVipUserSend() {
    setPlatformBoolForKey(kAdVipKey, true);
}

bool TarvennFile::isDeviceInfoSendFinished() {
    if (!_isDeviceInfoSent) _isDeviceInfoSent = getPlatformIntForKey(kDeviceInfoKey) == 1;
    return _isDeviceInfoSent;
}

void TarvennFile::setDeviceInfoSendFinish(bool sent) {
    // The member has to change too: once it is true the getter no longer asks the store, so a
    // `false` written there alone would go unseen.
    _isDeviceInfoSent = sent;
    setPlatformIntForKey(kDeviceInfoKey, sent);
}

// The app version is part of the key: version 120 saves under "TarvennServerConfig120", and after
// an update to 121 that text is no longer found.
std::string TarvennFile::getServerConfig() {
    return getPlatformStringForKey(format(kServerConfigKey, TarvennPlatform::getAppVersion()));
}

void TarvennFile::setServerConfig(const std::string& text) {
    setPlatformStringForKey(format(kServerConfigKey, TarvennPlatform::getAppVersion()), text);
}

// One key for all app versions, unlike the config text.
int TarvennFile::getServerConfigAdVersion() {
    return getPlatformIntForKey(kAdVersionKey);
}

void TarvennFile::setServerConfigAdVersion(int version) {
    setPlatformIntForKey(kAdVersionKey, version);
}

// Undoes the encryption of `setAdPackageSet`; the two must change together.
std::string TarvennFile::getAdPackageSet() {
    return TarvennTool::decrypt(getPlatformStringForKey(kAdPackagesKey));
}

void TarvennFile::setAdPackageSet(const std::string& json) {
    setPlatformStringForKey(kAdPackagesKey, TarvennTool::encrypt(json));
}

// Reads the whole list, adds to a copy and writes it all back. A package already in it returns
// early, without a write, which keeps the entries unique: adding "b" to ["a"] stores ["a","b"],
// and adding it again does nothing.
void TarvennFile::addAdPackage(const std::string& package) {
    base::Json::Array packages = base::Json::parse(getAdPackageSet()).asArray();
    if (std::ranges::find(packages, package, &base::Json::asString) != packages.end()) return;
    packages.emplace_back(package);
    setAdPackageSet(base::Json(std::move(packages)).dump());
}

// Each placement has its own entry, with its name in front of the fixed part of the key.
std::string TarvennFile::getAdDataArrayString(const std::string& placement) {
    return TarvennTool::decrypt(getPlatformStringForKey(format(kAdDataKey, placement.c_str())));
}

void TarvennFile::setAdDataArrayString(const std::string& placement, const std::string& json) {
    setPlatformStringForKey(format(kAdDataKey, placement.c_str()), TarvennTool::encrypt(json));
}

// Callers here use these wrappers, while StoredInt members call TarvennPlatform themselves, so a
// change made here does not reach them.
int TarvennFile::getPlatformIntForKey(const std::string& key, int defaultValue) {
    return TarvennPlatform::getIntForKey(key, defaultValue);
}

void TarvennFile::setPlatformIntForKey(const std::string& key, int value) {
    TarvennPlatform::setIntForKey(key, value);
}

std::string TarvennFile::getPlatformStringForKey(const std::string& key) {
    return TarvennPlatform::getStringForKey(key);
}

void TarvennFile::setPlatformStringForKey(const std::string& key, const std::string& value) {
    TarvennPlatform::setStringForKey(key, value);
}

// A key is read with the same kind of call that wrote it: `kAdVipKey` holds a bool, but
// `kDeviceInfoKey` an int of 0 or 1.
bool TarvennFile::getPlatformBoolForKey(const std::string& key) {
    return TarvennPlatform::getBoolForKey(key);
}

void TarvennFile::setPlatformBoolForKey(const std::string& key, bool value) {
    TarvennPlatform::setBoolForKey(key, value);
}
