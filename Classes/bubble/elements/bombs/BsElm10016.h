#pragma once

#include "bubble/board/BsElmBase.h"

/// The star bomb. Set off, it picks up to three bubbles among the lowest rows and bursts them when its stars land.
class BsElm10016 : public BsElmBase {
public:
    static constexpr int kTargets = 3;
    /// How many rows above the lowest one it looks in.
    static constexpr int kRowsAbove = 10;
    /// Seconds before a star leaves, and of its flight.
    static constexpr float kStarDelay = 0.6f;
    static constexpr float kFlight = 1.0f;
    /// The view parameter: one map per star.
    static constexpr char kStars[] = "stars";
    static constexpr char kDelayKey[] = "exp_delay";
    static constexpr char kFlightKey[] = "fly_dur";
    static constexpr char kTargetKey[] = "tar_grid";

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _goOff(float time, BsEventReturn& answer) const;
    /// Appends up to `count` cells, drawn from those that hold a bubble.
    void _findTarget(int count, std::vector<int>& cells) const;
};
