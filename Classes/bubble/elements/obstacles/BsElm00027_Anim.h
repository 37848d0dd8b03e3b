#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The whirlpool, which gulps when it has swallowed a shot.
class BsElm00027_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
