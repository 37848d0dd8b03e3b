#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The move piece: a tag with its worth, which flies to the move counter when its bubble goes.
class BsElm10020_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _fly(float duration) const;

    int _delta = 0;
};
