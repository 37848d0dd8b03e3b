#pragma once

#include "bubble/board/BsElmBase.h"

/// The ghost. Every other round its bubble has no colour, ignores hits and lets shots through.
class BsElm00055 : public BsElmBase {
public:
    static bool isGhost(const BsElementObj& element) { return element.getAttribute(BsAttr::kGhost).asInt() == kGhost; }

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    static constexpr int kSolid = 1;
    static constexpr int kGhost = 2;

    void _flip(float time, BsEventReturn& answer) const;
    void _reapply(float time, BsEventReturn& answer) const;
    BsEvent _getOpacityEvent(bool ghost, float time) const;
};
