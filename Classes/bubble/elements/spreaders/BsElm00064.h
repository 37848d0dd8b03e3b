#pragma once

#include <optional>

#include "bubble/board/BsElmBase.h"

/// Slime. Each patch creeps onto one more bubble every round, and a blast removes it.
class BsElm00064 : public BsElmBase {
public:
    /// The cell whose bubble the payload of a round event tells a slime to cover.
    static std::optional<int> spreadTarget(const BsBoard& board, const BsValue& data);

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
