#pragma once

#include "bubble/elements/collectables/BsElmCollectable_Anim.h"

/// The chick in its bubble. It stays upright however the board turns, and flies from the fixed foreground when freed.
class BsElm10003_Anim : public BsElmCollectable_Anim {
public:
    BsElm10003_Anim() : BsElmCollectable_Anim("elm_10003", "解救成功", false) {}

    using BsElmCollectable_Anim::init;
    bool init(BsBoard* board, BsBoardLayerInterface* boardLayer) override;

protected:
    void collect(const BsEventReturn& answer) override;

private:
    void _stayUpright();
};
