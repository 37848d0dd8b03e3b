#pragma once

#include "bubble/board/BsElmBase.h"

/// The gear carries its six neighbours one step around itself every round.
class BsElm00034 : public BsElmBase {
public:
    static bool isCounterClockwise(const BsElementObj& gear);
    static bool isRotateEvent(BsEventType type, const BsValue& data);

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _rotateAround(BsEventReturn& answer, float time) const;
};
