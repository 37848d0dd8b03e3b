/*
 * Runs tree steps whose outcome comes from outside the tree: a notification to game code, or an
 * advert. Advert callbacks hold only weak references and end the step through finish, so one that
 * arrives after the waiter is gone does nothing.
 */
#include "sandove/trees/TesmorNotifyWaiters.h"

#include "engine/scene/Node.h"
#include "engine_ext/services/VuzAd.h"
#include "sandove/trees/NotifyDevelopmentDelegate.h"
#include "sandove/trees/TesmorVuzManager.h"

namespace sandove {

NotifyDevelopmentWaiter* NotifyDevelopmentWaiter::create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager,
                                                         std::string name, std::string param, bool wait,
                                                         engine::Node* node) {
    // Autoreleased, so the caller must retain it to keep it.
    auto* waiter = engine::autoreleased(new NotifyDevelopmentWaiter);
    waiter->setFatherTree(father);
    waiter->setTesmorVuzManager(manager);
    waiter->_name = std::move(name);
    waiter->_param = std::move(param);
    waiter->_wait = wait;
    waiter->_node = node;
    return waiter;
}

void NotifyDevelopmentWaiter::run(TesmorErrorInfo&) {
    TesmorVuzManager* manager = getTesmorVuzManager();
    NotifyDevelopmentDelegate* delegate = manager ? manager->getNotifyDevelopmentDelegate() : nullptr;
    if (!delegate) return;
    // The game may end the wait inside the callback, which can release this waiter before the call
    // returns.
    const engine::RefPtr<NotifyDevelopmentWaiter> keepAlive = this;
    delegate->onNotifyDevelopment(manager, this, _name, _param, _wait, _node.get());
}

AdWaiter::~AdWaiter() {
    // Only a pending advert is cancelled.
    if (_showing) vuzprotocol::VuzAd::getInstance()->cancelShowCallback();
}

void AdWaiter::finish() {
    // Cleared first, so that a waiter destroyed by ending the step cancels nothing.
    _showing = false;
    onSuccessEnd();
}

void InterstitialAdWaiter::run(TesmorErrorInfo&) {
    _showing = true;
    vuzprotocol::VuzAd::getInstance()->show(_placement, [waiter = engine::WeakRef<InterstitialAdWaiter>(this)] {
        if (const auto alive = waiter.lock()) alive->finish();
    });
}

void RewardedAdWaiter::run(TesmorErrorInfo&) {
    _showing = true;
    const engine::WeakRef<RewardedAdWaiter> waiter(this);
    const auto finishWith = [waiter](int32_t result) {
        if (const auto alive = waiter.lock()) {
            // Stored before finish, so that the result is in place when the step ends.
            alive->setResult(result);
            alive->finish();
        }
    };
    vuzprotocol::VuzAd::getInstance()->showVideo(
        _placement, [finishWith] { finishWith(kRewarded); }, [finishWith] { finishWith(kNotRewarded); });
}

}  // namespace sandove
