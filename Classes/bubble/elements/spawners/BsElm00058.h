#pragma once

#include "bubble/board/BsElmBase.h"

/// The spitter. Every second round it spits two bubbles of one colour onto free cells next to other bubbles.
class BsElm00058 : public BsElmBase {
public:
    /// Seconds from the round to the throw, and again from the throw to the landing.
    static constexpr float kStepTime = 0.3f;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _actInRound(float time, const BsValue& data, BsEventReturn& answer);
    /// -1 when no colour is visible.
    int _randomColor() const;
    std::vector<int> _chooseCells() const;
    void _spit(float time, int color, const std::vector<int>& cells, BsEventReturn& answer) const;
    void _createBubbles(const BSE_Timer_Data& timer, BsEventReturn& answer) const;

    bool _ready = false;
};
