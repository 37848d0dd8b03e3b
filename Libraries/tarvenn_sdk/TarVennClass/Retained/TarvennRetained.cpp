/*
 * Keeps the figures of the retention report in the platform's key store: logins and seconds of use
 * by day, a bitmap of the days on which the user came back, and two lists of spare values. init()
 * moves the older layout to the current keys, then loads from those keys and listens for the
 * platform's notices. After that a change goes to memory and to the store in the same call. A
 * changed spare value or level type also clears the send day, which asks for a new report.
 */
#include "tarvenn_sdk/TarVennClass/Retained/TarvennRetained.h"

#include <cstdlib>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Strings.h"
#include "engine/core/EventDispatcher.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace {

constexpr long kSecondsPerDay = 86400;
/// How far back the Android migration looks for per-day figures.
constexpr int kMigratedDays = 400;
constexpr int kBitsPerWord = 32;
/// Below this the stored bitmap is always reloaded.
constexpr int kAlwaysReloadBelow = -30;

constexpr const char* kLoginNumKey = "c1_nfd";
constexpr const char* kUseSecKey = "c2_sfd";
constexpr const char* kReturnArrayKey = "VUZReturnArray";
// The highest day already marked in the bitmap, counted from the first login day.
constexpr const char* kIntervalLoginDayKey = "ReturnIntervalLoginDay2";
constexpr const char* kIntSpareKey = "VUZIntSpare";
constexpr const char* kStringSpareKey = "VUZStringSpare";
constexpr const char* kLastLoginDayKey = "ReturnLastLoginDay";
constexpr const char* kExitGameKey = "ReturnExitGameSec";
constexpr const char* kDeviceInfoKey = "c01_sdi";
constexpr const char* kGoogleIdKey = "c0_isgif";
constexpr const char* kLevelTypeKey = "return_levelType";
constexpr const char* kSendDayKey = "ReturnIntervalSendDay2";
// Set once the figures of the older layout are under the current keys, or when there was no older
// layout.
constexpr const char* kMigratedKey = "c999_ifod";

// The older layouts.
constexpr const char* kOldFirstVersionKey = "ReturnFirstVersionCode";
constexpr const char* kOldClientLoginDayKey = "ReturnClientLoginDay2";
// Followed by the day number, as is the login prefix below: the old layout had one key per day
// where the current one has a single JSON object.
constexpr const char* kOldUseTimePrefix = "ReturnUseTime_";
constexpr const char* kOldLoginDayPrefix = "ReturnLoginDay_";
constexpr const char* kOldReturnWordPrefix = "ReturnUnitLoginDay2_";
constexpr const char* kOldIntSparePrefix = "Return_IntSpareList_";
constexpr const char* kOldStringSparePrefix = "Return_StringSpareList_";
constexpr const char* kIosFirstVersionKey = "VUZFirstVersion";
constexpr const char* kIosFirstDateKey = "VUZFirstDate";
constexpr const char* kIosSentDateKey = "VUZSendedDate";
constexpr const char* kIosSecondsKey = "VUZSecForDays";
constexpr const char* kIosNumbersKey = "VUZNumForDays";

/// The stored day number under `key`. Only days since 1970 are stored, and 0 stands for none: one before is damage,
/// whose distance to today could overflow, and is read as 1970 with a line.
long sinceEpoch(const char* key) {
    const long stored = TarvennRetained::getLongForKey(key, 0);
    if (stored >= 0) return stored;
    base::logWarning("The retention's {} is stored as {}, before 1970, and is read as 1970", key, stored);
    return 0;
}

// A day that is missing from the map counts as 0, so days without use need no entry.
int valueOf(const base::Json::Object& map, int day) {
    const auto found = map.find(std::to_string(day));
    return found == map.end() ? 0 : found->second.asInt();
}

}  // namespace

// The instance is never deleted, so the listeners that capture it stay valid until the process
// ends.
TarvennRetained* TarvennRetained::getInstance() {
    static auto* instance = new TarvennRetained;
    return instance;
}

// Counts whole days of the wall clock's seconds: 172,799 gives 1 and 172,800 gives 2.
int TarvennRetained::today() {
    return base::saturate<int>(base::WallClock::nowSeconds() / kSecondsPerDay);
}

// Fills up with zeros on the left: 7 at width 3 gives "007". Text that is already long enough is
// not cut, and width 0 means no padding.
template <typename T>
std::string TarvennRetained::rt_num2string(T value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}
// The template is defined in this source file, so other files can link only to the types
// instantiated here.
template std::string TarvennRetained::rt_num2string<int>(int, int);
template std::string TarvennRetained::rt_num2string<long>(long, int);

// The migration must run first, because it writes the keys that the steps after it read. A
// repeated call loads everything again but adds no second set of listeners.
void TarvennRetained::init() {
    initRetainedFromPlatformDataAndroid();
    initNumForDay();
    initSecondsForDay();
    _intervalLoginDay = getIntForKey(kIntervalLoginDayKey, 0);
    _lastLoginDay = static_cast<int32_t>(sinceEpoch(kLastLoginDayKey));
    _exitGameTime = base::fromStoredSeconds(static_cast<int32_t>(getLongForKey(kExitGameKey, 0)));
    _sendDeviceInfoFinished = getIntForKey(kDeviceInfoKey, 0);
    _totalMemory = TarvennPlatform::getTotalMemory();
    initReturnArray();
    saveReturnArray();
    initStringSpareList();
    initIntSpareList();
    _isSavingTimeForServer = false;
    // The exchange returns the old flag, so only the first call goes on. Listening twice would
    // send twice for each notice.
    if (std::exchange(_listening, true)) return;

    // The platform side's notices, for the life of the process.
    auto* events = engine::EventDispatcher::getInstance();
    events->addListener("NetworkOnChange", [this](engine::CustomEvent& event) {
        const auto* text = static_cast<const std::string*>(event.userData);
        // The notice may come without a text. Only a text that reads as 1 leads to a request.
        if (text && base::toInt(*text) == 1 && isIntervalSendDayFinished()) sendRequest(false);
    });
    events->addListener("resetSendDay", [this](engine::CustomEvent&) { resetSendDay(); });
    events->addListener("handSendRequest", [this](engine::CustomEvent&) { handSendRequest(); });
    events->addListener("resetSendDayAndhandSendRequest", [this](engine::CustomEvent&) {
        // Clears the mark before the request, so that the request already finds the send day
        // cleared.
        resetSendDay();
        handSendRequest();
    });
}

// Sets the migrated mark at once, which makes the caller skip its search for old keys. A first
// login day that is already known is kept; otherwise it comes from the first launch, in whole
// days.
void TarvennRetained::_startAsNewInstall() {
    setBoolForKey(kMigratedKey, true);
    _firstVersionCode = TarvennFile::getInstance()->getFirstVersionCode();
    if (_clientLoginDay == 0) {
        _clientLoginDay = base::saturate<int32_t>(TarvennFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay);
    }
}

// An old version code of 1 or more shows that the older layout is present. The version and the
// first login day are then read from the old keys at every start, so those keys must stay; the
// other figures are moved once.
void TarvennRetained::initRetainedFromPlatformDataAndroid() {
    const int oldVersion = getIntForKey(kOldFirstVersionKey, 0);
    if (oldVersion < 1) {
        _startAsNewInstall();
    } else {
        _firstVersionCode = oldVersion;
        _clientLoginDay = static_cast<int32_t>(sinceEpoch(kOldClientLoginDayKey));
    }
    if (getBoolForKey(kMigratedKey)) return;

    const int now = today();
    // Covers 400 days with today included: from day 20,000 down to 19,601.
    for (int day = now; day > now - kMigratedDays; --day) {
        const std::string suffix = rt_num2string<long>(day, 0);
        // Days without a figure get no entry, which valueOf() reads as 0.
        if (const int seconds = getIntForKey(kOldUseTimePrefix + suffix, 0); seconds >= 1)
            _useSecForDay[suffix] = seconds;
        if (const int logins = getIntForKey(kOldLoginDayPrefix + suffix, 0); logins >= 1)
            _loginNumForDay[suffix] = logins;
    }
    for (int i = 0; i < kReturnWords; ++i) {
        _returnArray[i] = getIntForKey(kOldReturnWordPrefix + std::to_string(i), 0);
    }
    for (int j = 0; j < kIntSpares; ++j) _intSpareList[j] = getIntForKey(kOldIntSparePrefix + std::to_string(j), 0);
    for (int j = 0; j < kStringSpares; ++j) {
        _stringSpareList[j] = getStringForKey(kOldStringSparePrefix + std::to_string(j));
    }
    // Everything under the current keys before the mark, so that the start-up's reload keeps it and a kill halfway
    // migrates again.
    _saveDayMap(kUseSecKey, _useSecForDay);
    _saveDayMap(kLoginNumKey, _loginNumForDay);
    saveReturnArray();
    saveIntSpareList();
    saveStringSpareList();
    setBoolForKey(kMigratedKey, true);
}

// Works like the Android migration, but the old figures are already two JSON objects and the dates
// come through getIOSDateForKey(). The send day is taken over as well.
void TarvennRetained::initRetainedFromPlatformDataIOS() {
    const int oldVersion = getIntForKey(kIosFirstVersionKey, 0);
    if (oldVersion < 1) {
        _startAsNewInstall();
    } else {
        _firstVersionCode = oldVersion;
        _clientLoginDay = static_cast<int32_t>(TarvennPlatform::getIOSDateForKey(kIosFirstDateKey));
        const long sent = TarvennPlatform::getIOSDateForKey(kIosSentDateKey);
        // A date of 0 means that none was stored; -1 keeps this apart from the 0 that
        // _clearSendDay() sets.
        _sendDay = sent == 0 ? -1 : static_cast<int32_t>(sent);
    }
    if (getBoolForKey(kMigratedKey)) return;
    setBoolForKey(kMigratedKey, true);
    // Moves one old map to its current key. The old values are texts, so "35" becomes 35, and a
    // value of another type becomes 0. If the old text cannot be parsed, neither the map nor its
    // key is touched.
    const auto carry = [this](const char* oldKey, base::Json::Object& map, const char* key) {
        std::string error;
        const base::Json old = base::Json::parse(getStringForKey(oldKey), &error);
        if (!error.empty()) return;
        if (old.isObject()) {
            for (const auto& [day, value] : old.asObject())
                map.insert_or_assign(day, value.isString() ? base::toInt(value.asString()) : 0);
        }
        _saveDayMap(key, map);
    };
    carry(kIosSecondsKey, _useSecForDay, kUseSecKey);
    carry(kIosNumbersKey, _loginNumForDay, kLoginNumKey);
}

// Empty or unreadable text leaves the map as it was, so figures already in memory survive. Text
// that parses to something other than an object empties the map.
void TarvennRetained::_loadDayMap(const char* key, base::Json::Object& map) {
    const std::string text = getStringForKey(key);
    if (text.empty()) return;
    std::string error;
    const base::Json parsed = base::Json::parse(text, &error);
    if (!error.empty()) return;
    map = parsed.isObject() ? parsed.asObject() : base::Json::Object{};
}

void TarvennRetained::_saveDayMap(const char* key, const base::Json::Object& map) const {
    setStringForKey(key, base::Json(map).dump());
}

void TarvennRetained::initNumForDay() {
    _loadDayMap(kLoginNumKey, _loginNumForDay);
}

void TarvennRetained::initSecondsForDay() {
    _loadDayMap(kUseSecKey, _useSecForDay);
}

// Reads the day's count, raises it and stores the whole map again, so the figure is kept even if
// the process ends right after.
void TarvennRetained::addLoginNumForDay(int day) {
    int logins = valueOf(_loginNumForDay, day);
    base::addToCount(logins, 1, "the retention's logins of the day");
    _loginNumForDay.insert_or_assign(std::to_string(day), logins);
    _saveDayMap(kLoginNumKey, _loginNumForDay);
}

// Adds to what the day already has: 100 stored seconds and 30 more make 130.
void TarvennRetained::addUseSecForDay(int day, int seconds) {
    int used = valueOf(_useSecForDay, day);
    base::addToCount(used, seconds, "the retention's seconds of the day");
    _useSecForDay.insert_or_assign(std::to_string(day), used);
    _saveDayMap(kUseSecKey, _useSecForDay);
}

int TarvennRetained::getLoginNumForDay(int day) const {
    return valueOf(_loginNumForDay, day);
}

int TarvennRetained::getUseSecForDay(int day) const {
    return valueOf(_useSecForDay, day);
}

// Accepts the stored text only if it has exactly kReturnWords numbers. With another count the
// bitmap becomes all zeros, and these are written back over the stored text.
void TarvennRetained::initReturnArray() {
    _returnArray.fill(0);
    const auto pieces = base::split(getStringForKey(kReturnArrayKey), ",");
    if (pieces.size() != kReturnWords) {
        saveReturnArray();
        return;
    }
    for (int i = 0; i < kReturnWords; ++i) _returnArray[i] = base::toInt(pieces[i]);
}

// The words are stored as signed decimals, so one with only its top bit set is written as
// -2147483648.
void TarvennRetained::saveReturnArray() {
    std::vector<std::string> words;
    for (const int32_t word : _returnArray) words.push_back(std::to_string(word));
    setStringForKey(kReturnArrayKey, base::join(words, ","));
}

// Reloads the bitmap when memory holds no mark in the words that cover days 1 to intervalDay. A
// single word other than 0 shows that the bitmap is loaded, and memory is then kept.
void TarvennRetained::freshReturnArray(int intervalDay) {
    if (intervalDay < kAlwaysReloadBelow) {
        initReturnArray();
        return;
    }
    // Day 32 still needs one word and day 33 needs two. Day 0 also gives one, because -1 / 32 is 0
    // in C++. The cap keeps the loop inside the array.
    const int words = std::min((intervalDay - 1) / kBitsPerWord + 1, kReturnWords);
    for (int i = 0; i < words; ++i) {
        if (_returnArray[i] != 0) return;
    }
    initReturnArray();
}

// Marks today as a day of return, counted from the first login day. The first day itself has
// offset 0 and no mark, and a clock set back before it marks nothing either.
void TarvennRetained::createReturnArray() {
    if (_clientLoginDay == 0) return;
    const int offset = today() - _clientLoginDay;
    if (offset < 1) return;
    // Offsets past the end of the bitmap all fall on its last day, which is marked only once.
    const int day = std::min(offset, kReturnDays);
    freshReturnArray(_intervalLoginDay);
    // Also ends the work for a second login on the same day, as that day is already marked.
    if (day <= _intervalLoginDay) return;
    const int bit = day - 1;
    // A first login on day 20,000 and a return on day 20,033 give day 33 and bit 32, which is the
    // lowest bit of the second word. The shift is unsigned because bit 31 does not fit a signed 1.
    _returnArray[bit / kBitsPerWord] =
        static_cast<int32_t>(static_cast<uint32_t>(_returnArray[bit / kBitsPerWord]) | (1u << (bit % kBitsPerWord)));
    // The bitmap is stored before the interval day. If the process ends between the two, the next
    // call sets the same bit again; in the other order the day would pass for marked and its bit
    // would be lost.
    saveReturnArray();
    _intervalLoginDay = day;
    setIntForKey(kIntervalLoginDayKey, day);
}

// Damaged text gives a list of empty strings. A shorter array leaves the rest empty, entries
// beyond the list are ignored, and an entry that is no string is read as empty.
void TarvennRetained::initStringSpareList() {
    _stringSpareList.fill("");
    std::string error;
    const base::Json parsed = base::Json::parse(getStringForKey(kStringSpareKey), &error);
    if (!error.empty() || !parsed.isArray()) return;
    const auto& items = parsed.asArray();
    for (size_t j = 0; j < items.size() && j < kStringSpares; ++j) {
        _stringSpareList[j] = items[j].isString() ? items[j].asString() : "";
    }
}

// Stored as JSON rather than joined by commas, so a value may itself contain commas.
void TarvennRetained::saveStringSpareList() {
    setStringForKey(kStringSpareKey,
                    base::Json(base::Json::Array(_stringSpareList.begin(), _stringSpareList.end())).dump());
}

void TarvennRetained::setStringSpare(int index, const std::string& value) {
    // As unsigned, a negative index becomes a very large number, so one comparison covers both
    // ends.
    if (static_cast<unsigned>(index) >= kStringSpares) {
        TRASSERT(false, "setStringSpare index 不在数组范围内!!!");
        return;
    }
    // An equal value returns here, so that setting it again does not ask for another report.
    if (_stringSpareList[index] == value) return;
    _stringSpareList[index] = value;
    saveStringSpareList();
    _clearSendDay();
}

// Takes the stored numbers all or not at all: a wrong count leaves zeros in memory, and unlike
// initReturnArray() writes nothing back.
void TarvennRetained::initIntSpareList() {
    _intSpareList.fill(0);
    const auto pieces = base::split(getStringForKey(kIntSpareKey), ",");
    if (pieces.size() != kIntSpares) return;
    for (int j = 0; j < kIntSpares; ++j) _intSpareList[j] = base::toInt(pieces[j]);
}

void TarvennRetained::saveIntSpareList() {
    std::vector<std::string> numbers;
    for (const int32_t number : _intSpareList) numbers.push_back(rt_num2string<int>(number, 0));
    setStringForKey(kIntSpareKey, base::join(numbers, ","));
}

// Outside the list the answer is -1, which a stored -1 looks the same as.
int TarvennRetained::getIntSpare(int index) const {
    return index >= 0 && index < kIntSpares ? _intSpareList[index] : -1;
}

void TarvennRetained::setIntSpare(int index, int value) {
    if (index < 0 || index >= kIntSpares) {
        TRASSERT(false, "setIntSpare (index) 不在数组范围内!!!");
        return;
    }
    if (_intSpareList[index] == value) return;
    _intSpareList[index] = value;
    saveIntSpareList();
    _clearSendDay();
}

std::string TarvennRetained::getRandomUUID() const {
    return TarvennFile::getInstance()->getRandomUUID();
}

// -1 stands for not loaded yet; the first call replaces it with the stored type, or with 0 if none
// is stored.
int TarvennRetained::getLevelType() {
    if (_levelType == -1) _levelType = getIntForKey(kLevelTypeKey, 0);
    return _levelType;
}

void TarvennRetained::setLevelType(int type) {
    // Compares through the getter, so that the stored type is loaded first. Against a bare -1, the
    // first call after a start would pass for a change and ask for a report.
    if (getLevelType() == type) return;
    _levelType = type;
    setIntForKey(kLevelTypeKey, type);
    _clearSendDay();
}

bool TarvennRetained::isSendDeviceInfoFinished() {
    if (_sendDeviceInfoFinished == -1) _sendDeviceInfoFinished = getIntForKey(kDeviceInfoKey, 0);
    return _sendDeviceInfoFinished != 0;
}

void TarvennRetained::setSendDeviceInfoFinished() {
    _sendDeviceInfoFinished = 1;
    setIntForKey(kDeviceInfoKey, 1);
}

bool TarvennRetained::isSendGoogleIdFinished() {
    // init() does not load this flag, so the first question does, with -1 as the sign that it is
    // still open.
    if (_sendGoogleIdFinished == -1) _sendGoogleIdFinished = getIntForKey(kGoogleIdKey, 0);
    return _sendGoogleIdFinished != 0;
}

void TarvennRetained::setSendGoogleIdFinished() {
    _sendGoogleIdFinished = 1;
    setIntForKey(kGoogleIdKey, 1);
}

void TarvennRetained::resetSendDay() {
    _clearSendDay();
}

// Clears both the copy in memory and the stored one, so that the request for a new report outlasts
// a restart.
void TarvennRetained::_clearSendDay() {
    _sendDay = 0;
    setLongForKey(kSendDayKey, 0);
}

// This and the accessors below are the way to the platform's key store, which is apart from the
// engine's UserDefault.
int TarvennRetained::getIntForKey(const std::string& key, int defaultValue) {
    return TarvennPlatform::getIntForKey(key, defaultValue);
}

void TarvennRetained::setIntForKey(const std::string& key, int value) {
    TarvennPlatform::setIntForKey(key, value);
}

// The default is narrowed to an int on its way to the platform, so it must fit one.
long TarvennRetained::getLongForKey(const std::string& key, long defaultValue) {
    return TarvennPlatform::getLongForKey(key, static_cast<int>(defaultValue));
}

// The value is narrowed to an int as well. Day numbers fit easily; a caller with larger values
// must keep them within that range.
void TarvennRetained::setLongForKey(const std::string& key, long value) {
    TarvennPlatform::setLongForKey(key, static_cast<int>(value));
}

std::string TarvennRetained::getStringForKey(const std::string& key) {
    return TarvennPlatform::getStringForKey(key);
}

void TarvennRetained::setStringForKey(const std::string& key, const std::string& value) {
    TarvennPlatform::setStringForKey(key, value);
}

bool TarvennRetained::getBoolForKey(const std::string& key) {
    return TarvennPlatform::getBoolForKey(key);
}

void TarvennRetained::setBoolForKey(const std::string& key, bool value) {
    TarvennPlatform::setBoolForKey(key, value);
}
