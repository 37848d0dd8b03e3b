#pragma once

#include "bubble/HomeUI/guides/LevelGuide.h"

/// The first level's tutorial: a hand drags the real aim line until the player touches the screen.
class GuideAimlineOpt : public LevelGuide {
public:
    /// Null, after a log line, when its scenes cannot be built or lack a node that it needs.
    static GuideAimlineOpt* create(BsGameLayer* layer) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<GuideAimlineOpt>(layer); });
    }
    bool init(BsGameLayer* layer);

    void show(const Action& onEnd);

    void update(float dt) override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override;

private:
    using LevelGuide::init;

    engine::Node* _hand = nullptr;
};
