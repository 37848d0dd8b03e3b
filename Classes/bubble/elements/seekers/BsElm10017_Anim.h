#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The air-strike beacon. Hit, it flashes; when it strikes, a bomb falls from beyond the top right corner onto each
/// target and lands as the target bursts.
class BsElm10017_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _playBombDropAnim(int grid, float delay, float duration) const;
};
