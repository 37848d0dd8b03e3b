#pragma once

#include "bubble/elements/bombs/BsElmBomb.h"

/// The row bomb winds up, then sweeps its row to both sides.
class BsElm00014 : public BsElmBomb {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;

private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, BSR_NewSkills_Data& blast) const;

    float _windUp = 0;  ///< seconds
};
