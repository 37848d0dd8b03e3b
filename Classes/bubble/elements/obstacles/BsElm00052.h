#pragma once

#include "bubble/board/BsElmBase.h"

/// The lantern holds up its group, and pops once nothing but hanging bubbles is left in it.
class BsElm00052 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
