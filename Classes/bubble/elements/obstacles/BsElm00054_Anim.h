#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// Iron chains, drawn flat. A level uses BsElmPhysic_00054_Anim instead.
class BsElm00054_Anim : public BsElmAnimNode {
public:
    static const char* getIdleTimeline(const BsElementObj& chain);
    /// For the answer to an explosion or a match; null when no layer is left.
    static const char* getHitTimeline(const BsEventReturn& answer);

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;
};
