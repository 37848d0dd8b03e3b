#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A kettle that lobs puffs of cloud.
/// One puff, between two world positions.
class BsElm00035_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    static void _applyAnim(const engine::Vec2& from, const engine::Vec2& to);
};
