#pragma once

#include "bubble/board/BsElmBase.h"

/// The dye arrow. It paints a line in its colour: away from the shot that hits it, or its own way when blown up.
class BsElm00010 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    BSR_NewSkills_Data _fire(float time, const engine::Vec2& direction) const;
    void _generateSkillsEventList(float time, int grid, const engine::Vec2& direction,
                                  std::vector<BsEvent>& events) const;

    int _color = 0;
    engine::Vec2 _direction{0};
};
