#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A bat that perches on its bubble, carries it, and at last flies off the screen.
class BsElm00063_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _rest() const;
    void _playDeadAnim() const;
};
