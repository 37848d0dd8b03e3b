#pragma once

#include "bubble/board/BsElmBase.h"

/// The painter. Every round it gives two colours to each coloured bubble within three cells, beside it or above.
class BsElm00060 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _paint(float time, BsEventReturn& answer) const;
    int _drawTwo(std::vector<BsBubColor> colors) const;
};
