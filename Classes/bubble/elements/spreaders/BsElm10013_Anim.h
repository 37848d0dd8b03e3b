/*
 * Declares a view without state of its own; what it plays follows from the event and its answer.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A spiky germ.
class BsElm10013_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
