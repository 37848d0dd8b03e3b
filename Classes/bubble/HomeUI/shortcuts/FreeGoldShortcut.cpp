/*
 * Turns a loaded scene node into the button that opens the free gold panel, and decides from the
 * stored day and count whether it shows. It only reads those two; the panel resets and raises
 * them.
 */
#include "bubble/HomeUI/shortcuts/FreeGoldShortcut.h"

#include "bubble/HomeUI/shortcuts/FreeGoldUI.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/actions/Actions.h"
#include "engine/core/UserDefault.h"

void FreeGoldShortcut::onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) {
    QCoreBtnScale::onNodeLoaded(node, loader);
    setResetAuto(true);
    setClickCallBack([this](engine::Ref* sender, engine::Control::EventType event) { onClick(sender, event); });
}

bool FreeGoldShortcut::isShow() {
    auto* settings = engine::UserDefault::getInstance();
    // The count belongs to the stored day, so on a new day it is stale and must not be looked at.
    if (FreeGoldUI::today() != settings->getStringForKey(FreeGoldUI::kDayKey)) return true;
    return settings->getIntegerForKey(FreeGoldUI::kTimesKey) < FreeGoldUI::kVideosPerDay;
}

void FreeGoldShortcut::onClick(engine::Ref*, engine::Control::EventType) {
    resetButton();
    CoreFunc::playBtnEfx();
    // Both scales are absolute, so the bounce ends at 1.0 even when taps overlap.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.1f),
                                       engine::EaseIn::create(engine::ScaleTo::create(0.1f, 1.0f), 2)));
    if (FreeGoldUI* panel = FreeGoldUI::create()) panel->popup({});
}
