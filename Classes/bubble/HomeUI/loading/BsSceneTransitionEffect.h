#pragma once

#include "engine/scene/Layer.h"

class QCoreLayer;

/// The cover that hides the swap between the home screen and a level, with a picture and a tip picked at random.
class BsSceneTransitionEffect : public engine::Layer {
public:
    static BsSceneTransitionEffect* create() { return engine::create<BsSceneTransitionEffect>(); }
    bool init() override;

    /// Each returns the seconds that it takes. Only the first fadeIn counts.
    float fadeIn();
    float fadeOut(bool remove);

private:
    void _pickTip();
    float _play(const char* timeline);

    QCoreLayer* _scene = nullptr;
    bool _fadedIn = false;
};
