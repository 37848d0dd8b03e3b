#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The story target: a frame in its three- or seven-cell look around the picture that the story names.
class BsElm30001_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    bool _small = true;
};
