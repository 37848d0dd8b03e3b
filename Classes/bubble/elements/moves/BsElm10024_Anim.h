#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The move thief with its countdown of rounds.
class BsElm10024_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
