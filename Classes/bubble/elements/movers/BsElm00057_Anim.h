#pragma once

#include "bubble/board/rounds/BsWalkerCompass.h"
#include "bubble/board/view/BsElmAnimNode.h"

/// The walking flower, which faces its way and bites at every step.
class BsElm00057_Anim : public BsElmAnimNode {
public:
    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    void _walk(const BsValueArray& steps);
    void _bite() const;
    void _setRotateByDir(const std::string& name) const;
    void _setRotateByDir(BsWalkerCompass::Direction direction) const;
};
