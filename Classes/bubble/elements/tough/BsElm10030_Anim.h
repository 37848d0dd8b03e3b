#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The boulder in its three- or seven-cell look: whole, cracked after one shot, and breaking.
class BsElm10030_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    bool _small = true;
};
