#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// A paper plane that hovers over its cell once it is free, then loops to its target.
class BsElm00056_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _hover();
    void _fly(const BsActionAnimation& flight);

    /// In the foreground layer, from the invocation on.
    engine::WeakRef<engine::Node> _flyingNode;
};
