#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The firecracker bubble, which bangs when it goes.
class BsElm10027_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
