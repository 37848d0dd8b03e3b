#pragma once

#include "bubble/board/BsElmBase.h"

/// The germ. A shot that touches it and stays becomes another germ a second later.
class BsElm10013 : public BsElmBase {
public:
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _infect(float time, const BSE_Timer_Data& timer, BsEventReturn& answer) const;
};
