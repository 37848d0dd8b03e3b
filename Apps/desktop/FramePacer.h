#pragma once

namespace desktop {

/// Turns real time into frames of constant length, whatever the display's refresh rate.
class FramePacer {
public:
    /// After a longer stall the game loses the time, and does not race to catch up.
    static constexpr int kMostFramesAtOnce = 4;

    /// How many frames of `interval` seconds are due at the time `now`. They count as made.
    int takeDueFrames(double now, double interval);
    /// After that, the seconds until the next one is due.
    double timeToNextFrame(double interval) const { return interval - _owed; }
    /// Forgets the time up to `now`.
    void restart(double now);

private:
    double _last = 0;
    double _owed = 0;
};

}  // namespace desktop
