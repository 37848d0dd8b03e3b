#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The fruit in its colour. Collected, it leaves at once, and a fruit of the same colour flies on in its place.
class BsElm10004_Anim : public BsElmCollectable_Anim {
public:
    BsElm10004_Anim() : BsElmCollectable_Anim("elm_10004", "解救_展示") {}

    void onElementBinded(BsElementObj* element) override;
    void onSkinsChanged() override;

protected:
    std::string sceneName(BsElementObj* element) const override;
    void collect(const BsEventReturn& answer) override;
};
