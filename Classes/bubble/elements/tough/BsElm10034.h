#pragma once

#include "bubble/board/BsElmBase.h"

/// The giant bubble over three or seven cells. It takes a colour in view every round and bursts with its group.
class BsElm10034 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _recolor(BsEventReturn& answer) const;
};
