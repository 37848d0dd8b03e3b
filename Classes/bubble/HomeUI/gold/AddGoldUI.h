#pragma once

#include <functional>
#include <vector>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A burst of coins that fly to a target while the screen is locked. It removes itself when the last has landed.
class AddGoldUI : public engine::Node {
public:
    /// The amounts add up to the total.
    using Arrival = std::function<void(int amount, bool last)>;

    static AddGoldUI* create(int gold) { return engine::create<AddGoldUI>(gold); }
    bool init(int gold);

    /// Add the node to the running scene first: the points are in that scene.
    void show(engine::Vec2 start, engine::Vec2 target, const Arrival& onArrival);

    void update(float dt) override;
    void onExit() override;

private:
    using Node::init;

    void _showTotal() const;
    void _launch(engine::Node* coin, bool last);
    void _finish();
    void _unlockScreen();

    Arrival _onArrival;
    QCoreLayer* _coins = nullptr;
    std::vector<engine::Node*> _waiting;
    engine::Vec2 _start{0};
    engine::Vec2 _target{0};
    int _total = 0;
    int _perCoin = 0;
    bool _locking = false;
};
