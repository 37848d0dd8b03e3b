#pragma once

#include "bubble/board/BsElmBase.h"

/// The egg. After five rounds it lays another in one of the two cells below, in place of whatever is there.
class BsElm10019 : public BsElmBase {
public:
    static constexpr int kStartLife = 5;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _countDown(float time, BsEventReturn& answer);

    int _life = kStartLife;
};
