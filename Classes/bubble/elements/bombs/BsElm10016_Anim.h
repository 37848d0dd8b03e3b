#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The star bomb. Set off by a shot, it bursts and throws a star at each of its targets.
class BsElm10016_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _playStarAnimation(int grid, float delay, float duration) const;
};
