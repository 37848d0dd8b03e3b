#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// An egg that shows its rounds, and at the end its chick.
class BsElm10019_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _setLife(int before, int now, bool animate) const;
};
