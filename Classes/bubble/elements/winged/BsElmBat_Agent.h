#pragma once

#include "bubble/board/BsElmBase.h"

/// Keeps a cell free, unseen, for the bat that is flying there.
class BsElmBat_Agent : public BsElmBase {
public:
    static constexpr int kKind = 1001;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
