#pragma once

#include "bubble/board/BsElmBase.h"

/// A kind that goes off, and is gone, when a shot lands beside it or an explosion reaches it.
class BsElmBomb : public BsElmBase {
public:
    static bool setsOff(BsEventType type) { return type == BsEventType::Explode || type == BsEventType::Collision; }

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

protected:
    /// Adds what it does to the answer. `type` is an explosion or a collision.
    virtual void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) = 0;
    /// After a collision, appends the explosion of the shot.
    static void explodeShot(BsEventType type, float time, const BsValue& data, std::vector<BsEvent>& events);
};
