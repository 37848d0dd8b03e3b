#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The line cannon fires on in the direction of the shot that struck it, or its own way when an explosion sets it off.
class BsElm00033 : public BsElmBomb {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, const engine::Vec2& direction, std::vector<BsEvent>& events) const;
    /// Null once it is gone.
    const BsBubbleObj* _shotOf(const BsValue& collision) const;

    engine::Vec2 _direction{};
};
