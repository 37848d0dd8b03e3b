#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace ProtoCommon {
class TimeModuleData;
}

/// A clock that follows the server rather than the device, and never takes a server time older than one it has seen.
/// Times are seconds since 1970.
class TimeModule {
public:
    /// Sent whenever `isServerTimeOK` may have changed.
    static constexpr char kStatusChangedEvent[] = "CustomEvent_ServerTimeStatusChanged";

    static constexpr int kMinute = 60;
    static constexpr int kHour = 60 * kMinute;
    static constexpr int kDay = 24 * kHour;

    /// A moment of the local calendar.
    struct Date {
        int year = 0;
        int month = 0;  // 1 to 12
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0;  // 0 is Sunday
    };

    static TimeModule* getInstance();

    /// Called once a second. Asks the server at start, every few minutes, and when the device clock has jumped.
    void timeTick(float dt);
    /// Brings the next request forward to within a few ticks.
    void requestServerTimeimmediately(bool resetStatus);
    /// Asks the server, and again up to `tries` times after failures. `onTime` is only called with a good answer.
    void getTimeFromServer(int tries, std::function<void(long)> onTime);
    void onServerTime(long time);

    bool isServerTimeOK() const { return _serverTimeOK || isDebugMode(); }
    /// In debug mode, which is saved, the device clock passes for the server's.
    bool isDebugMode() const;
    void setDebugMode(bool on);

    int64_t getServerTime(Date* date = nullptr) const;
    static int64_t getLocalTime(Date* date = nullptr);
    /// Does nothing when `date` is null.
    static void getTimeDate(const int64_t& time, Date* date);

    /// Splits a duration for a countdown. Hours, minutes and seconds are never negative.
    static void formatTime(long secs, int& h, int& m, int& s);
    static void formatTime(long secs, int& d, int& h, int& m, int& s);

private:
    TimeModule();

    void _setServerTimeOK(bool ok);

    float _countdown = 0;  // to the next request
    bool _serverTimeOK = false;
    int64_t _lastTickTime = 0;
    int64_t _serverTime;
    int64_t _serverTimeTakenAt;  // by the device clock
    std::unique_ptr<ProtoCommon::TimeModuleData> _savedState;
};
