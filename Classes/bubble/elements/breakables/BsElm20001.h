#pragma once

#include "bubble/board/BsElmBase.h"

/// Ice. A shot cannot start a match on the bubble inside, but a blast or a match that reaches it takes both.
class BsElm20001 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
