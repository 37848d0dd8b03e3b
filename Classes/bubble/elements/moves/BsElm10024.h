#pragma once

#include "bubble/board/BsElmBase.h"

/// The move thief. Every third round in view it takes three moves away, showing the rounds left.
class BsElm10024 : public BsElmBase {
public:
    static constexpr int kEvery = 3;
    static constexpr int kTaken = -3;
    /// The view parameter: the rounds left.
    static constexpr char kCountdown[] = "cd";

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _countDown(BsEventReturn& answer);

    int _counter = kEvery;
};
