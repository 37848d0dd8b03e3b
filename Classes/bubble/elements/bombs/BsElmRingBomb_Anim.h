/*
 * Declares one view for the ring bombs, told apart by the id that names their resources.
 */
#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A ring bomb's fuse, and its blast when it goes off.
class BsElmRingBomb_Anim : public BsElmAnimNode {
public:
    explicit BsElmRingBomb_Anim(int tid) : _tid(tid) {}

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    int _tid;
};

// Fixes the id at compile time, which gives each ring bomb a view type with a default constructor,
// as the factory is handed only a type and an id.
template <int Tid>
class BsElmRingBombOf_Anim : public BsElmRingBomb_Anim {
public:
    BsElmRingBombOf_Anim() : BsElmRingBomb_Anim(Tid) {}
};
using BsElm10008_Anim = BsElmRingBombOf_Anim<10008>;
using BsElm10009_Anim = BsElmRingBombOf_Anim<10009>;
