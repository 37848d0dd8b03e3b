#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// Chain lightning, and a bolt from each link of its chain to the next.
class BsElm00038_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _applySkillEffect(engine::Vec2 cell, float time, const std::vector<BsEvent>& links) const;
    void _playExplodeEffect(const engine::Vec2& direction, const engine::Vec2& position, float delay) const;
};
