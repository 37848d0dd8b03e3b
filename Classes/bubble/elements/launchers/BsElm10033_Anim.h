#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The one-shot launcher in its colour: bubbles fly up from below the screen into the gaps it chose.
class BsElm10033_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _playAnim(int grid, int color, float duration) const;
};
