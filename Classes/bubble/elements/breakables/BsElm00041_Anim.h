#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// An armoured critter that loses a plate at each hit, and at the last hops off the screen.
class BsElm00041_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _flyOff() const;
};
