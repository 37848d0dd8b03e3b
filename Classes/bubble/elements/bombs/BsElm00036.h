#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The burst bomb explodes three cells along each of the six lines through it. It spares the shot unless a line meets
/// it.
class BsElm00036 : public BsElmBomb {
private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, std::vector<BsEvent>& events) const;
};
