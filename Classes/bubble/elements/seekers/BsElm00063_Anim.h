#pragma once

#include "bubble/board/view/BsElmAnimNode.h"
#include "bubble_sdk/Utils/ui/QCoreSpine.h"

/// A bat that perches on its bubble, carries it, and at last flies off the screen.
class BsElm00063_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _rest() const;
    void _playDeadAnim() const;

    engine::RefPtr<QCoreSpine> _bat;  // The bat on its bubble; another one flies off at the end.
};
