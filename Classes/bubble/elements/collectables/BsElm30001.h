#pragma once

#include "bubble/board/BsElmBase.h"

/// The story target over three or seven cells. An explosion or a fall reports it reached; nothing else touches it.
class BsElm30001 : public BsElmBase {
public:
    static constexpr char kReachedMethod[] = "story_addTarget";

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
