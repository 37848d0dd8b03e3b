#pragma once

#include "bubble/elements/cannons/BsElmAimed_Anim.h"

/// The dye arrow, in the colour that it spreads.
class BsElm00010_Anim : public BsElmAimed_Anim {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    // TODO(wire): BsTesmorLayer::runBehaviacWhitFunName, "瞄准" and "待机"
    void showAimed() override { playTimeline("瞄准"); }
    void showResting() override { playTimeline("待机"); }
    std::string _frameName() const;

    int _color = 0;
};
