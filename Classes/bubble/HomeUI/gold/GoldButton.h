#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

namespace engine {
class Label;
}

/// The gold counter. It shows what its owner tells it, so that coins in flight can count it up.
class GoldButton : public engine::Node {
public:
    static GoldButton* create(bool showAdd) { return engine::create<GoldButton>(showAdd); }
    bool init(bool showAdd);

    /// Shows the gold of the inventory.
    void refreshForce();
    void refresh();
    void setGold(int gold);
    /// Stops at 0. A rise sparkles.
    void alterGold(int delta);
    engine::Vec2 getGoldIconWorldPos() const;

    void onEnter() override;
    void onExit() override;

private:
    using Node::init;

    void _playCollectEffect();

    QCoreLayer* _scene = nullptr;
    /// Null when the scene lacks it.
    engine::Node* _icon = nullptr;
    engine::Label* _count = nullptr;
    int _shownGold = 0;
};
