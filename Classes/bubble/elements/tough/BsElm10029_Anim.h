#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The double lantern: whole, cracked after one group beside it, and bursting.
class BsElm10029_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
