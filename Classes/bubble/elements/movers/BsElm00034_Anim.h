#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The gear, with arrows that show which way it turns.
class BsElm00034_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
