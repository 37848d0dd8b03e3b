#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A little ghost that perches on its bubble, or wraps it in its sheet.
class BsElm00055_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _refreshUi(bool ghost) const;
};
