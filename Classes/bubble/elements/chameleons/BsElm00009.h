#pragma once

#include "bubble/board/BsElmBase.h"

/// The clear bubble becomes a plain one in the colours of a neighbour that bursts in a group.
class BsElm00009 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
