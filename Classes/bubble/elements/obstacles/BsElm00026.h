#pragma once

#include "bubble/board/BsElmBase.h"

/// The cloud hides a bubble until a group bursts beside it or an explosion reaches it.
class BsElm00026 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
