#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The burst bomb and its six rays.
class BsElm00036_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
