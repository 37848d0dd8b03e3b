#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

class BsTesmorLayer;

/// A frog that puffs up its cheeks in one round and spits in the next.
class BsElm00058_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _act(const std::string& function) const;
    void _throwBubble(int cell, int color, float duration) const;

    engine::WeakRef<BsTesmorLayer> _layer;
};
