/*
 * Declares a view that idles at random and pops when its lantern is destroyed by anything but a
 * drop.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The sky lantern.
class BsElm00052_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
