#pragma once

#include "bubble/board/BsElmBase.h"

/// A kind that is set free when its bubble bursts, waits off the grid until the board is at rest, and then flies at
/// another bubble.
class BsElmFlyer : public BsElmBase {
public:
    static constexpr int kFlightAction = 7;

protected:
    /// Whether the event is one that sets it free.
    bool isRelease(BsEventType type) const;
    /// A random bubble in view that nothing is about to happen to; null when there is none.
    const BsBubbleObj* pickTarget(bool coloredOnly) const;
    /// The flight to the target or, without one, out over a wall.
    BsActionAnimation planFlight(const BsBubbleObj* target) const;

private:
    engine::Vec2 _pickExit(const engine::Vec2& start) const;
};
