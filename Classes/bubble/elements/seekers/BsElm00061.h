#pragma once

#include "bubble/board/BsElmBase.h"

/// The butterfly cage. When its bubble has gone it breaks, and its butterflies set off at once.
class BsElm00061 : public BsElmBase {
public:
    static int butterflyCount(const BsElementObj& element) { return element.getAttribute("butterfly_count").asInt(); }

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _release(float time, BsEventReturn& answer) const;

    int _butterflyCount = 3;
};
