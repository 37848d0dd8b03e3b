#pragma once

#include "bubble/board/BsElmBase.h"

/// A numbered balloon that holds bubbles up. It goes at a hit or a blast, or when nothing hangs from it any more.
class BsElm20005 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
