#pragma once

/// Whether a level may open with the offer of a free booster for a video, and the two counters of that offer. Nothing
/// is saved: every launch starts again at 2 shows and 0 failures.
class MLevelVideoModule {
public:
    /// Failures count only from this level index on.
    static constexpr int kFirstCountedLevel = 19;

    static MLevelVideoModule* getInstance();

    /// The offer is closed in this game, for every level.
    bool isCanShow(int levelNumber) const;

    int getShowTimes() const { return _showTimes; }
    void setShowTimes(int times) { _showTimes = times; }
    int getFailedTimes() const { return _failedTimes; }
    /// Ignored before `kFirstCountedLevel`.
    void setFailedTimes(int times, int level);

private:
    int _showTimes = 2;
    int _failedTimes = 0;
};
