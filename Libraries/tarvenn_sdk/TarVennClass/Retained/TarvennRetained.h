#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "base/Json.h"

/// The install's retention bookkeeping: on which days after the first launch the player came back, how often and how
/// long the app was in the foreground on each day, spare values that the platform side sets, and the flags and dates
/// of the retention reports. Every value lives in the platform's key-value store and is written through at each
/// change. Days are whole UTC days since 1970. Main thread only.
class TarvennRetained {
public:
    static constexpr int kReturnWords = 10;
    /// Days after the first launch that the return bitmap tells apart; later ones share the last bit.
    static constexpr int kReturnDays = kReturnWords * 32;
    static constexpr int kStringSpares = 4;
    static constexpr int kIntSpares = 5;

    static TarvennRetained* getInstance();

    /// Migrates an older layout once, loads the stored values and listens for the platform side's notices.
    void init();
    void initRetainedFromPlatformDataAndroid();
    void initRetainedFromPlatformDataIOS();

    void initNumForDay();
    void initSecondsForDay();
    void addLoginNumForDay(int day);
    void addUseSecForDay(int day, int seconds);
    int getLoginNumForDay(int day) const;
    int getUseSecForDay(int day) const;

    void initReturnArray();
    void saveReturnArray();
    /// Marks today's offset from the first launch, once, when it lies past the highest one marked.
    void createReturnArray();
    /// Reloads the bitmap when the words that should hold offsets up to `intervalDay` are all empty in memory.
    void freshReturnArray(int intervalDay);
    const std::array<int32_t, kReturnWords>& getReturnArray() const { return _returnArray; }

    void initStringSpareList();
    void saveStringSpareList();
    void setStringSpare(int index, const std::string& value);
    const std::string& getStringSpare(int index) const { return _stringSpareList.at(index); }
    void initIntSpareList();
    void saveIntSpareList();
    /// -1 outside 0 to 4.
    int getIntSpare(int index) const;
    void setIntSpare(int index, int value);

    int getFirstVersionCode() const { return _firstVersionCode; }
    int getClientLoginDay() const { return _clientLoginDay; }
    std::string getRandomUUID() const;
    int getLevelType();
    /// A new type makes the next trigger send a report again today.
    void setLevelType(int type);
    int getGroup1_10() const { return _group1_10; }
    void setGroup1_10(int group) { _group1_10 = group; }
    bool isSendDeviceInfoFinished();
    void setSendDeviceInfoFinished();
    bool isSendGoogleIdFinished();
    void setSendGoogleIdFinished();
    /// Forgets on which day a report was last accepted.
    void resetSendDay();

    // The reports to the retention gateway, and the foreground bookkeeping that feeds the day counters.
    /// Reports when due, then counts the entry.
    void applicationOnResume();
    /// Books the stay, then reports when due.
    void applicationOnPause();
    /// Counts a login when the last exit lies more than two minutes back, and reports the last login day once a
    /// later day has begun.
    void enterGame();
    /// Books the seconds of the stay to the day of the exit.
    void exitGame();
    /// Whether today's retention report is still to be accepted.
    bool isIntervalSendDayFinished();
    void handSendRequest();
    /// With `markToday`, marks today in the return days, and an acceptance counts as today's report.
    void sendRequest(bool markToday);
    void sendEverydayRequest();
    /// Learns the server's clock, one request at a time; the reply then sends the report.
    void saveTimeForServer();
    int getSendDay();
    void setSendDay();
    long getServerLoginDate();
    void putServerLoginDate(long value);
    int getCurIntervalLoginDay() const;
    int getIntervalLoginDayForDay(int day) const { return day - _clientLoginDay; }
    void setLastLoginDay(int day);
    static int _f2i_1000(float value);
    int getLastLoginDay() const { return _lastLoginDay; }
    int getTotalMemory() const { return _totalMemory; }

    // The platform store, key by key.
    static int getIntForKey(const std::string& key, int defaultValue);
    static void setIntForKey(const std::string& key, int value);
    static long getLongForKey(const std::string& key, long defaultValue);
    static void setLongForKey(const std::string& key, long value);
    static std::string getStringForKey(const std::string& key);
    static void setStringForKey(const std::string& key, const std::string& value);
    static bool getBoolForKey(const std::string& key);
    static void setBoolForKey(const std::string& key, bool value);

    /// Decimal, left-filled with "0" to at least `width` characters.
    template <typename T>
    static std::string rt_num2string(T value, int width);

    /// Today's day number: whole UTC days since 1970.
    static int today();

private:
    TarvennRetained() = default;
    /// The first version and day of an install that has no older layout.
    void _startAsNewInstall();
    void _clearSendDay();
    void _saveDayMap(const char* key, const base::Json::Object& map) const;
    /// Loads the server time when it is not known in memory; false while there is none.
    bool _hasServerLoginDate();
    base::Json::Array _reportItems(bool markToday, std::string& deviceId);
    static void _loadDayMap(const char* key, base::Json::Object& map);

    int32_t _firstVersionCode = 0;
    int64_t _serverLoginDate = 0;
    int32_t _sendDeviceInfoFinished = -1;
    int32_t _clientLoginDay = 0;
    int32_t _reportRetryCount = 3;
    int64_t _enterGameTime = 0;
    int64_t _exitGameTime = 0;
    int32_t _lastLoginDay = 0;
    int32_t _intervalLoginDay = 0;
    int32_t _sendDay = -1;
    int32_t _levelType = -1;
    std::array<std::string, kStringSpares> _stringSpareList;
    std::array<int32_t, kIntSpares> _intSpareList{};
    std::array<int32_t, kReturnWords> _returnArray{};
    /// By day number in decimal: entries into the foreground, and foreground seconds.
    base::Json::Object _loginNumForDay;
    base::Json::Object _useSecForDay;
    int32_t _group1_10 = 1;
    int32_t _sendGoogleIdFinished = -1;
    int32_t _totalMemory = -1;
    bool _isSavingTimeForServer = false;
    bool _listening = false;
};
