/*
 * Confirms through `onOK` as soon as it is shown, then leaves.
 */
#include "bubble/SkillsModule/SuperPropModeBreakUI.h"

#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

bool SuperPropModeBreakUI::init(BsGameLayer* layer) {
    _layer = layer;
    return Layer::init();
}

void SuperPropModeBreakUI::show(Action onClose, Action onOK) {
    _onClose = std::move(onClose);
    _onOK = std::move(onOK);
    if (_onOK) _onOK();
    _destroySelf();
}

void SuperPropModeBreakUI::_destroySelf() {
    // The zero delay lets show() return before the node goes.
    CoreFunc::delayNodeFunction([this] { removeFromParent(); }, this, 0);
}
