#pragma once

#include <cstdint>

namespace ad {

/// An in-game clock: the seconds that the app has spent in the foreground, summed over all its runs and kept in the
/// settings store. On it, how long the last level lasted and how long ago the banner was marked.
class AdTimeCountUtils {
public:
    /// Made on the first call; its first period starts then.
    static AdTimeCountUtils* getInstance();
    static void destroyInstance();

    void setInGameTimeStart();
    /// Banks the period into the total and stores it; the time until the return does not count.
    void onAppPause();
    void onAppResume();
    void addInGameTimeTotal(long seconds);

    /// The stored total, 0 while nothing was ever stored.
    int64_t getInGameTimeTotal();
    /// The total with the current period.
    int64_t getInGameTimeTotalNow();

    void setLevelStartTime();
    void countLevelStartTime();
    /// The last level that lasted more than 5 s, or 30 before there was one.
    int getLastLevelTime() const;

    void setFacebookShowTime(bool on);
    /// The in-game seconds since the banner was marked, or 9999999 while it is not.
    int getFacebookShowTime();

private:
    AdTimeCountUtils();

    /// The total, read from the store while it is not known yet.
    int64_t _loadedTotal();
    void _store() const;

    // The marks are moments of the in-game clock, counted in 64 bits as its total is: a total stored at the end of an
    // int, or a clock moved far, still leaves their differences right.
    int64_t _levelStartMark = 0;
    int _lastLevelTime = 0;
    int64_t _bannerMark = 0;
    int64_t _inGameTotal = -1;
    int64_t _periodStart = -1;
    bool _paused = false;
    bool _bannerFlag = false;
};

}  // namespace ad
