#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A pair of toadstools that scatter their spores, with the bubble's colour-blind mark over them.
class BsElm20006_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
