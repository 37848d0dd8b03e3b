#pragma once

#include "bubble/board/BsElmBase.h"

/// The shell. It opens and closes by turns; closed, it hides its bubble's colour and keeps every hit from it.
class BsElm00059 : public BsElmBase {
public:
    static bool isOpen(const BsElementObj& element) { return element.getAttribute(kOpen).asBool(); }

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    static constexpr char kOpen[] = "open";
};
