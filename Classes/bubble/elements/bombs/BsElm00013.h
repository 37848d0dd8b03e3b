#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The ring bomb explodes its neighbours. A chain of them gathers speed.
class BsElm00013 : public BsElmBomb {
private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, int generation, BSR_NewSkills_Data& blast) const;
};
