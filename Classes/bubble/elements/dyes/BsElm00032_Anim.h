#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A pot of paint that whirls its colour around, with the colour's mark in colour-blind mode.
class BsElm00032_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override { showColorMark(_color); }

private:
    int _color = 0;
};
