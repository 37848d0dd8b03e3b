/*
 * Builds a popup as a touch block with a named scene above it, shows it on the prompt layer and
 * removes it when its exit timeline has ended. The close action waits in a field in between, and a
 * subclass may run it sooner.
 */
#include "bubble/HomeUI/popups/PopupLayer.h"

#include "audio/Sound.h"
#include "bubble/app/BsGameMgr.h"
#include "bubble_sdk/Utils/ui/BsBlockTouch.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

bool PopupLayer::initWithScene(const std::string& name, std::string_view panel) {
    _scene = QCoreLayer::Layer(name);
    if (!_scene || !Layer::init()) return false;
    addChild(BsBlockTouch::create());
    addChild(_scene);
    if (!panel.empty()) CoreFunc::smartScaleHeightNoContentSize(_scene->getOutletByName(panel));
    return true;
}

void PopupLayer::enter(const std::string& timeline, Action closeAction) {
    _closeAction = std::move(closeAction);
    BsGameMgr::getInstance()->getGameScene()->addUI2PromptLayer(this);
    _scene->playAnim(timeline);
}

void PopupLayer::leave(const std::string& timeline) {
    if (std::exchange(_leaving, true)) return;
    _scene->playAnim(timeline);
    CoreFunc::delayNodeFunction(
        [this] {
            // The action may drop the last other reference to the popup, which is still needed for
            // the removal below.
            const engine::RefPtr keepAlive(this);
            runCloseAction();
            removeFromParent();
        },
        this, _scene->getAnimTime(timeline));
}

void PopupLayer::runCloseAction() {
    // Emptied before the call, so an action that leads back here finds nothing to run twice.
    if (const Action action = std::exchange(_closeAction, nullptr)) action();
}

void PopupLayer::playOpenSound() {
    Sound::shared()->playEffect("window_open.mp3", 0);
}
