#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

/// One reading of the SDK clock. Times are seconds since 1970.
struct TarvennTimeInfo {
    int64_t timestamp = 0;
    std::tm utcTime{};
    std::tm localTime{};
    int64_t clientTimestamp = 0;
    /// A time server has answered since the launch.
    bool isCalibrated = false;
    /// `timestamp` is not the device's, because the two differ by more than three seconds.
    bool isServerTime = false;
    int64_t recordTime = 0;
};

/// Fills `info` from `candidate`, or from the device clock when the two agree. `isCalibrated` is left alone.
void updateTimeInfo(TarvennTimeInfo& info, long candidate);

/// A current time that does not move when the player changes the device clock: the last answer of a time server (or
/// the device clock at launch) carried forward by the monotonic clock.
class TarvennTime {
public:
    static TarvennTime* getInstance();

    /// Asks the worker for a query, unless one is running or no time server is set. Main thread only.
    void calibrateTime();
    /// May be called from any thread.
    TarvennTimeInfo getTimeInfo() const;
    /// The plain device clock.
    static long getClientTimestamp();

private:
    TarvennTime();

    void _onTick();
    [[noreturn]] void workerFunction();
    bool _updateTimeInfoWithServer(const std::string& server);

    mutable std::mutex _mutex;
    std::condition_variable _wakeUp;
    /// The server to ask next; empty while no query is wanted.
    std::string _requestedServer;
    TarvennTimeInfo _last;
    /// The monotonic clock, in milliseconds, when `_last` was taken.
    int64_t _baseMillis = 0;
    std::atomic<bool> _isBusy = false;
    int _ticks = 0;
};
