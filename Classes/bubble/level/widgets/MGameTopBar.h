#pragma once

#include "engine/scene/Layer.h"
#include "engine/widgets/Control.h"

namespace engine {
class Label;
}

class BsGameLayer;
class QCoreLayer;

/// The bar over a level: the targets that are left and the pause button, in the look of the level's difficulty.
class MGameTopBar final : public engine::Layer {
public:
    static MGameTopBar* create(BsGameLayer* layer, int level);

    void setSumOfTarget(int count);
    void addScore(int points) { _score += points; }
    /// The bar is dimmed while the player aims.
    void fadeIn();
    void fadeOut();
    /// Slides the bar in.
    void gameStart();
    /// The bar is on its way in.
    bool isSliding() const;
    engine::Vec2 getTargetWorldPos() const;
    void onPauseClicked(engine::Ref* sender, engine::Control::EventType event);

private:
    MGameTopBar(BsGameLayer* layer, int level);
    void _showDifficulty(int difficulty);

    BsGameLayer* _gameLayer;
    QCoreLayer* _barScene;
    engine::Node* _barLayer;
    engine::Node* _fadeNode;
    engine::Node* _targetAnchor;
    engine::Label* _targetCountLabel;
    int _score = 0;
};
