#pragma once

#include "bubble/board/BsElmBase.h"

/// The fountain. Every round it throws a bubble of a colour in view into the nearest empty cell around it.
class BsElm10036 : public BsElmBase {
public:
    static constexpr char kTimer[] = "create_bub";
    /// Seconds of the bubble's flight.
    static constexpr float kFlight = 0.5f;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _onRound(float time, const BsValue& data, BsEventReturn& answer) const;
    /// One of the colours on the rows in view, or -1 with none. It draws whenever there is a colour.
    int _randomColor() const;
    /// The nearest empty visible cell, ring by ring; -1 with none.
    int _findCell() const;
    void _createBubble(const BsValue& data, BsEventReturn& answer) const;
};
