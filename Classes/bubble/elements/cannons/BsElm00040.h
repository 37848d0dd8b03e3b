#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The line blaster fires the way it points, sideways or upwards, whatever set it off. A turn event swings it round.
class BsElm00040 : public BsElmBomb {
public:
    /// "l", "lt", "rt" or "r" as a step; any other text points left.
    static engine::Vec2 _getDirection(const std::string& name);

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, std::vector<BsEvent>& events) const;
    BsEventReturn _turn(int sense);

    engine::Vec2 _direction = Grid_Left;
};
