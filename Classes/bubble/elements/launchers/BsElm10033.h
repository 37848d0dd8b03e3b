#pragma once

#include "bubble/board/BsElmBase.h"

/// The one-shot launcher. A match of its colour wakes it; at the next round it throws up to two bubbles from below
/// the board into the gaps under the lowest bubbles, and is gone.
class BsElm10033 : public BsElmBase {
public:
    static constexpr char kTimer[] = "c_bub";
    /// Seconds from the round to the bubbles' landing.
    static constexpr float kFlight = 0.35f;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    enum class State { Waiting, Woken, Launching };

    void _launch(float time, BsEventReturn& answer) const;
    /// The cells just under the lowest bubble of each column, ascending.
    std::vector<int> _findGaps() const;
    void _createBubbles(const BsValue& data, BsEventReturn& answer) const;

    State _state = State::Waiting;
};
