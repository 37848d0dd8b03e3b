#pragma once

#include "bubble/board/BsElmBase.h"

/// A crust of rock that hides its bubble's colour. A burst next door breaks it; a blast takes the bubble with it.
class BsElm00029 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
