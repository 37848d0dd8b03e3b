#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The bat on its bubble. When that bursts, the bat flies off the side of the window.
class BsElm00048_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _playDeadAnim() const;
};
