#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The fountain: it spurts, and a bubble arcs out of it into the cell it chose.
class BsElm10036_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _throwBubble(int grid, int color, float duration) const;
};
