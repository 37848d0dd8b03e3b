/*
 * Declares a view that refreshes its bubble's mark on events and skin changes; the element's
 * initial parameters choose its first animation.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// Tar that wells up around its bubble.
class BsElm20002_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
