#pragma once

#include "bubble/elements/cannons/BsElmAimed_Anim.h"

class BsTesmorLayer;

/// The dye arrow, in the colour that it spreads, with the colour's mark in colour-blind mode.
class BsElm00010_Anim : public BsElmAimed_Anim {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override { showColorMark(_color); }

private:
    /// The scene's trees "瞄准" and "待机".
    void showAimed() override;
    void showResting() override;
    /// The shot's effect, whose tree turns it, flies it and asks for its removal.
    void _fire() const;

    engine::WeakRef<BsTesmorLayer> _layer;
    int _color = 0;
};
