#pragma once

#include "bubble/board/BsElmBase.h"

/// Foam. Shots fly through it, and it pops at a hit, a blast or another bubble in its cell.
class BsElm00022 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
