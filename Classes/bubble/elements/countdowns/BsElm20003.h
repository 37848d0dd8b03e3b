#pragma once

#include "bubble/board/BsElmBase.h"

/// The timer. It counts the rounds down on its bubble; at zero the bubble falls and a stone takes its place.
class BsElm20003 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _countDown(BsEventReturn& answer);

    int _hitPoints = 0;
};
