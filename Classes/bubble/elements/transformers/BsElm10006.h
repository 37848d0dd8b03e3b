#pragma once

#include "bubble/elements/transformers/BsElmTransformer.h"

/// The clear bubble. A shot into it gives it the shot's colour, and a moment later it bursts its group from its own
/// cell; a group bursting beside it only gives it that group's colour.
class BsElm10006 : public BsElmTransformer {
public:
    static constexpr char kTimer[] = "发动同色消";

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _takeColor(float time, const BsValue& data, BsEventReturn& answer) const;
    void _burst(float time, const BsValue& data, BsEventReturn& answer) const;
};
