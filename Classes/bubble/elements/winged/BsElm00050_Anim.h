#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The butterfly. Set free, it hovers where it was while the board scrolls, and then flies over the board.
class BsElm00050_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _hover();
    void _takeOff(BsActionAnimation flight);
    void _moveOverBoard();

    engine::WeakRef<Node> _flyer;
    engine::WeakRef<QCoreLayer> _wings;
};
