/*
 * Declares the view that shows the foam idling and, once an event pops it, its burst.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A wobbling clump of foam.
class BsElm00022_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
