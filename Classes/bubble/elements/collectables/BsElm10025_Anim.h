#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The big treasure, in its three- or seven-cell look. Collected, it bursts open and flies to the task icon.
class BsElm10025_Anim : public BsElmCollectable_Anim {
public:
    BsElm10025_Anim() : BsElmCollectable_Anim("elm_10025_b", "解救_展示") {}

protected:
    std::string sceneName(BsElementObj* element) const override;
    void collect(const BsEventReturn& answer) override;
};
