/*
 * Declares a view that overrides two hooks of its base, one for binding an element and one for an
 * answered event.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A bobbing balloon with its number.
class BsElm20005_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
