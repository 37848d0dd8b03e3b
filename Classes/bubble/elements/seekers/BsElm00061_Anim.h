#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A golden cage with a butterfly inside; a full one sparkles.
class BsElm00061_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
