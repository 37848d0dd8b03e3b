#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The row bomb and the two flames that it sends along its row.
class BsElm00014_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
