#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A palette that flicks its brush, and a splash on every bubble that it paints.
class BsElm00060_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _playPainting(const BsValueMap& params) const;
};
