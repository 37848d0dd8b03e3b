#pragma once

#include "bubble/board/BsElmBase.h"

/// The gear carries its six neighbours one step around itself every round.
class BsElm00034 : public BsElmBase {
public:
    static bool isCounterClockwise(const BsElementObj& gear);
    static bool isRotateEvent(BsEventType type, const BsValue& data);
    /// The offset one step further round the ring, the way the gear turns; (0, 0) for an offset off the ring.
    static engine::Vec2 _nextDir(bool ccw, const engine::Vec2& offset);

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _rotateAround(BsEventReturn& answer, float time) const;
};
