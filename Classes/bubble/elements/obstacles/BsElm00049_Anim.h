#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The big ball, which opens where it hung instead of falling.
class BsElm00049_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
