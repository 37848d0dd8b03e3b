#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The cloud, in one of three shapes.
class BsElm00026_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
