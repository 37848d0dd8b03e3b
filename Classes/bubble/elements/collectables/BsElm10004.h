#pragma once

#include "bubble/elements/collectables/BsElmCollectable.h"

/// The coloured fruit. It bursts with a group of its colour, and its picture and flight follow that colour.
class BsElm10004 : public BsElmCollectable {
public:
    BsElm10004() : BsElmCollectable({BsEventType::Explode, BsEventType::Drop, BsEventType::Dead}, 0.0f, kFlightEnds) {}

    /// From its collection to the end of its flight.
    static constexpr float kFlightEnds = 2.3333335f;

protected:
    void processOther(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
};
