#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A pot of paint that whirls its colour around.
class BsElm00032_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    int _color = 0;
};
