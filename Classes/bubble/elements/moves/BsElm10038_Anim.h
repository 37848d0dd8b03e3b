#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The bonus bubble, which bursts into three moves.
class BsElm10038_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
