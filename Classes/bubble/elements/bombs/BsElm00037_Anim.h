#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The jar of butterflies. Those are its only effect.
class BsElm00037_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
