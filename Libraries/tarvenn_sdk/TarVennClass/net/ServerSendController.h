#pragma once

#include <array>
#include <cstdint>

/// Spaces out the two periodic uploads: freely in the first three UTC days of an install, then five minutes apart, and
/// ten from the seventh day on. Nothing is stored. Main thread only.
class ServerSendController {
public:
    enum SERVER_TYPE { RETENTION = 0, USER_STATISTICS = 1 };

    static ServerSendController* getInstance();

    bool isSendCheckOk(SERVER_TYPE type) const;
    /// The same rule on given times, in seconds since 1970 and UTC days. A `lastSendSec` of 0 means that nothing was
    /// sent; the second argument is not read.
    bool isSendCheckOk(int64_t lastSendSec, int /*unused*/, int64_t firstLaunchDay, int64_t nowSec) const;
    void onSendSuccess(SERVER_TYPE type);
    /// Frees the first upload after the return, unless it was an interstitial that sent the app to the background.
    void resetAllOnPause();

private:
    ServerSendController();

    std::array<int64_t, 2> _lastSendSec{};
    int64_t _firstLaunchDay;
};
