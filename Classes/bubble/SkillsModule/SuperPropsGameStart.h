#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

class BsGameLayer;

/// Gives a level the super props it starts with, before play begins: a charged rainbow in a free queue slot and
/// butterflies on the board. The level adds it as a child when the prop mode asks for props.
class SuperPropsGameStart : public engine::Node {
public:
    enum Prop { kButterflies = 1, kRainbow = 2 };

    static SuperPropsGameStart* create(BsGameLayer* layer) { return engine::create<SuperPropsGameStart>(layer); }
    using Node::init;
    bool init(BsGameLayer* layer);

    /// In list order; other codes are passed over. `done` runs when the butterflies have finished, or at once when
    /// none were sent.
    void applyProps(const std::vector<int>& props, const std::function<void()>& done);

private:
    void _createRainbow(const std::function<void()>& done);
    void _createButterfly(const std::function<void()>& done);

    BsGameLayer* _layer = nullptr;
};
