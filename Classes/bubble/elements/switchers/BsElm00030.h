#pragma once

#include "bubble/board/BsElmBase.h"

/// The turner. Every round it turns the other elements of its bubble one step: a colour, or a direction.
class BsElm00030 : public BsElmBase {
public:
    /// True when the parameters do not say.
    static bool isClockwise(const BsValueMap& params);

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    bool _clockwise = true;
};
