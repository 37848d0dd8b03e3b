#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The glass dome, which shatters however it goes.
class BsElm00047_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
