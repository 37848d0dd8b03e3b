#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A stopwatch's rim around its bubble, with the rounds that are left and the bubble's colour-blind mark.
class BsElm20003_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
