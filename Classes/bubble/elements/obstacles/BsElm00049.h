#pragma once

#include "bubble/board/BsElmBase.h"

/// The big ball covers the six cells around its own, and leaves the board only by falling.
class BsElm00049 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
