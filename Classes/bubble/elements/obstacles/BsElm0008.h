#pragma once

#include "bubble/board/BsElmBase.h"

/// The stone: an explosion breaks it, unless it has the parameter "ignore_exp".
class BsElm0008 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    bool _ignoresExplosions = false;
};
