#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The paint pot. It splashes on its own cell and on each neighbour that it paints.
class BsElm10015_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    /// Plays a splash at a point of the board.
    void _splash(const engine::Vec2& boardPosition) const;
};
