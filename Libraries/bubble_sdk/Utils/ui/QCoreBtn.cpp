/*
 * Loads a button scene and turns its click into a single callback, at once or after a delay. The
 * scene's selector leads to the click handler, which shuts the button, keeps sender and event, and
 * reports them directly or through the scheduler.
 */
#include "bubble_sdk/Utils/ui/QCoreBtn.h"

#include <utility>
#include "engine/particles/ParticleSystem.h"

#include "base/Log.h"

QCoreBtn* QCoreBtn::Layer(const std::string& fileName) {
    QCoreLayer* root = QCoreLayer::Layer(fileName, Loaders{{"QCoreBtn", QCoreBtnLoader::loader()}});
    auto* button = dynamic_cast<QCoreBtn*>(root);
    if (root && !button) base::logError("The root of the scene '{}' is no QCoreBtn", fileName);
    return button;
}

sandove::ControlSelector QCoreBtn::onResolveVUZControlSelector(engine::Ref* target, const std::string& name) {
    return target == this && name == "onClickSceneButton" ? sandove::asSelector(&QCoreBtn::onClickSceneButton)
                                                          : nullptr;
}

void QCoreBtn::onClickSceneButton(engine::Ref* sender, engine::Control::EventType event) {
    // Shuts the button before the wait starts, so further clicks during the delay are dropped.
    if (!std::exchange(_clickable, false)) return;
    _lastSender = sender;
    _lastEvent = event;
    _clickDelay > 0 ? clScheduOnce(_clickDelay) : _reportClick();
}

void QCoreBtn::clScheduOnce(float delay) {
    scheduleOnce(
        "scheduOnce", [this](float) { _reportClick(); }, delay);
}

void QCoreBtn::_reportClick() const {
    // Runs a copy, so the callback may set another one meanwhile.
    if (const ClickCallback callback = _clickCallback) callback(_lastSender.get(), _lastEvent);
}

void QCoreBtn::resetParticle(const std::string& name) {
    if (auto* emitter = getOutletByName<engine::ParticleSystem>(name)) emitter->resetSystem();
}
