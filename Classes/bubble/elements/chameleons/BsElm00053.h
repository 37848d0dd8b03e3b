#pragma once

#include "bubble/board/BsElmBase.h"

/// The colour shifter repaints its bubble every round, in colours that are in view.
class BsElm00053 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _repaint(float time, BsEventReturn& answer) const;
    /// As many colours as `currentBits` has; 0 when there is nothing to change to.
    int _randomColor(int currentBits) const;
};
