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
    const std::string& getParam() const { return _param; }
    bool getWait() const { return _wait; }

private:
    std::string _name;
    std::string _param;
    bool _wait = false;
    engine::WeakRef<engine::Node> _node;
};

/// An interstitial ad; it succeeds when the ad service says the ad is over.
class InterstitialAdWaiter : public WaitableStateBase {
public:
    static InterstitialAdWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string placement);
    void run(TesmorErrorInfo& error) override;

private:
    /// Abandoned while the ad shows, it drops the service's pending callbacks.
    ~InterstitialAdWaiter() override;

    std::string _placement;
    bool _showing = false;
};

/// A rewarded video; it succeeds either way, with the result 2 when the reward was earned and 1 when not.
class RewardedAdWaiter : public WaitableStateBase {
public:
    static constexpr int32_t kRewarded = 2;
    static constexpr int32_t kNotRewarded = 1;

    static RewardedAdWaiter* create(vuz::VuzTesmorTree* father, TesmorVuzManager* manager, std::string placement);
    void run(TesmorErrorInfo& error) override;

private:
    ~RewardedAdWaiter() override;
    void finish(int32_t result);

    std::string _placement;
    bool _showing = false;
};

}  // namespace sandove
