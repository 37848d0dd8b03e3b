/*
 * Declares the view that shows the ice at rest and shattering under a blast or a match.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A coat of ice that shatters.
class BsElm20001_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
