#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A prism that sends a comet to each of its targets.
/// One projectile, which arrives after `duration`.
class BsElm00024_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void applyAnim(const engine::Vec2& from, const engine::Vec2& to, float duration) const;
};
