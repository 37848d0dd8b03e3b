#pragma once

#include "bubble/board/BsElmBase.h"

/// The whirlpool swallows a shot that lands beside it.
class BsElm00027 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _swallow(int shotId, float time, BsEventReturn& answer) const;

    bool _canBeBlownUp = false;
};
