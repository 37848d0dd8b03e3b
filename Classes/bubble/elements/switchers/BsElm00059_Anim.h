#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A clam with its bubble for a pearl.
/// Starts the idle of the present state.
class BsElm00059_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _refreshUI();
};
