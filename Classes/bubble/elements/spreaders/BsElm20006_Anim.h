#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A pair of toadstools that scatter their spores.
class BsElm20006_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
