#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The line blaster: it has timelines for each way that it points, and for each swing between two.
class BsElm00040_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    std::string _shownWord;
};
