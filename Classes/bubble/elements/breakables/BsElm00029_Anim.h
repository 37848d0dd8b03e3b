/*
 * Declares the view that shows the rock crust at rest and breaking under a blast or neighbouring
 * match.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A cracked crust that flies apart.
class BsElm00029_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
