#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sandove/trees/TesmorWaiters.h"

namespace engine {
class Node;
}

namespace sandove {

/// A tree's notification to game code. A waiting one ends when the game calls `notifyDevelopmentEnd`.
class NotifyDevelopmentWaiter : public WaitableStateBase {
public:
    static NotifyDevelopmentWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string name,
                                           std::string param, bool wait, engine::Node* node);
    /// Tells the manager's notification delegate, if it has one.
    void run(TesmorErrorInfo& error) override;
    void notifyDevelopmentEnd() { onSuccessEnd(); }

    const std::string& getName() const { return _name; }

private:
    std::string _name;
    std::string _param;
    bool _wait = false;
    engine::WeakRef<engine::Node> _node;
};

/// What both ad steps share: the placement, and the service's pending callbacks dropped when the step is abandoned
/// while its ad shows.
class AdWaiter : public WaitableStateBase {
protected:
    template <typename Waiter>
    static Waiter* make(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string placement) {
        auto* waiter = engine::autoreleased(new Waiter);
        waiter->setFatherTree(father);
        waiter->setTesmorVuzManager(manager);
        waiter->_placement = std::move(placement);
        return waiter;
    }
    ~AdWaiter() override;
    /// The ad is over: the step succeeds.
    void finish();

    std::string _placement;
    bool _showing = false;
};

/// An interstitial ad; it succeeds when the ad service says the ad is over.
class InterstitialAdWaiter : public AdWaiter {
public:
    static InterstitialAdWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string placement) {
        return make<InterstitialAdWaiter>(father, manager, std::move(placement));
    }
    void run(TesmorErrorInfo& error) override;
};

/// A rewarded video; it succeeds either way, with the result 2 when the reward was earned and 1 when not.
class RewardedAdWaiter : public AdWaiter {
public:
    static constexpr int32_t kRewarded = 2;
    static constexpr int32_t kNotRewarded = 1;

    static RewardedAdWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string placement) {
        return make<RewardedAdWaiter>(father, manager, std::move(placement));
    }
    void run(TesmorErrorInfo& error) override;
};

}  // namespace sandove
