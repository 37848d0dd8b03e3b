/*
 * Shows a demonstration scene until its OK button is pressed, then tells the caller. `play` builds
 * the scene or goes straight to `_leaveOut`; otherwise `onBtnClick` plays the closing animation
 * and removes the popup at its end. Both ways out empty `_onEnd` as they take it, so it runs at
 * most once.
 */
#include "bubble/HomeUI/book/BubbleGamePlay.h"

#include "bubble/HomeUI/popups/PopupBalls.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/text/Label.h"

void BubbleGamePlay::play(const std::string& sceneName, const std::string& text, std::function<void()> onEnd) {
    _onEnd = std::move(onEnd);
    // Its only way out is OK: without it the demonstration would hold every touch for good.
    _scene = QCoreLayer::buildOrLeaveOut([&] {
        QCoreLayer* scene = QCoreLayer::Layer(sceneName);
        if (scene) scene->requireOutlet<engine::Control>("btn_ok");
        return scene;
    });
    if (!_scene) return _leaveOut();
    addChild(_scene);
    PopupBalls::follow(*this, *_scene);
    _scene->playAnim("open");
    _scene->bindControlSelector(this, "btn_ok", &BubbleGamePlay::onBtnClick);
    if (auto* label = _scene->getOutletByName<engine::Label>("desc")) {
        label->setOverflow(engine::Label::Overflow::Shrink);
        label->setString(text);
    }
}

void BubbleGamePlay::onBtnClick(engine::Ref* sender, engine::Control::EventType) {
    auto* button = dynamic_cast<engine::Control*>(sender);
    if (button) {
        if (!button->isEnabled()) return;
        button->setEnabled(false);
    }
    _scene->playAnim("close", [popup = engine::WeakRef(this)] {
        if (!popup) return;
        // `onEnd` may itself drop the popup, so a strong reference holds it until
        // `removeFromParent` has returned.
        const engine::RefPtr<BubbleGamePlay> keep(popup.get());
        if (const auto onEnd = std::exchange(keep->_onEnd, nullptr)) onEnd();
        keep->removeFromParent();
    });
}

void BubbleGamePlay::_leaveOut() {
    // The parent may hold the last reference; without this one, `_onEnd` could be read from a
    // destroyed popup.
    const engine::RefPtr keepAlive(this);
    removeFromParent();
    if (const auto onEnd = std::exchange(_onEnd, nullptr)) onEnd();
}
