#pragma once

#include "bubble/board/BsElmBase.h"

/// The dye bomb. Hit or blown up, it sweeps its colour over two rings of cells and sets off other dye holders there.
class BsElm00032 : public BsElmBase {
public:
    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _generateSkillsEventList(float time, int grid, std::vector<BsEvent>& events) const;

    int _color = 0;
};
