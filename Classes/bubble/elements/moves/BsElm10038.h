#pragma once

#include "bubble/board/BsElmBase.h"

/// The bonus bubble: a shot or an explosion that reaches it gives three moves.
class BsElm10038 : public BsElmBase {
public:
    static constexpr int kBonus = 3;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
