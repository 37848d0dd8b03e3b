#pragma once

#include "bubble/board/BsElmBase.h"

/// The plain coloured bubble. When it lands as a shot it bursts the group of its colour, or reports a miss.
class BsElm00001 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _land(float time, BsEventReturn& answer) const;
    bool _hasMatchingNeighbor() const;
    void _turn(int sense, BsEventReturn& answer) const;
};
