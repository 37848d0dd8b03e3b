#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// Draws nothing, and keeps to its element's cell.
class BsElmBat_AgentAnim : public BsElmAnimNode {
public:
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
};
