#pragma once

#include "bubble/board/BsElmBase.h"
#include "bubble/board/rounds/BsWalkerCompass.h"

/// The walking flower follows the path that the round has planned for it, and eats what it steps on.
class BsElm00057 : public BsElmBase, public BsWalkerCompass {
public:
    static constexpr float kStepSeconds = 7.0f / 15;

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _walk(const BsValueArray& path, float time, BsEventReturn& answer) const;
    void _eat(const BsValueMap& step, float time, BsEventReturn& answer) const;
    void _turn(bool counterClockwise, BsEventReturn& answer) const;
};
