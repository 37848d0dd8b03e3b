#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The ring of arrows on a bubble that changes colour.
class BsElm00053_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
