#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The stone. Chips fly at every explosion, whether it breaks or not.
class BsElm0008_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
