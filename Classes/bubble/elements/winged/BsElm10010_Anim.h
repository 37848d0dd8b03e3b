#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The hungry bird: it gulps each shot it swallows, and flaps off screen along a curve when full or falling.
class BsElm10010_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _takeOff(bool full);
};
