/*
 * Declares a view that refreshes its bubble's mark on binding, events and skin changes, and adds
 * no state of its own.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// Green goo that drips over its bubble.
class BsElm00064_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
