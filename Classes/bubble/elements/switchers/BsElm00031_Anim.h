#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A framed mirror that flips over to each new colour.
class BsElm00031_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override { changeFrame(_shownColor, _shownColor); }

private:
    void changeFrame(int newColour, int oldColour) const;

    int _shownColor = 0;
};
