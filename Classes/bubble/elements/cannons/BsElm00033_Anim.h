#pragma once

#include "bubble/elements/cannons/BsElmAimed_Anim.h"

/// The line cannon. A copy of its scene stays behind to fire.
class BsElm00033_Anim : public BsElmAimed_Anim {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void showAimed() override { playTimeline("被瞄准_循环"); }
    void showResting() override { playTimeline("常态_循环"); }
};
