#pragma once

#include "bubble/HomeUI/guides/LevelGuide.h"

/// The third level's tutorial: it lights up the launcher and waits for the press that swaps the bubbles.
class MGuideSwitchOpt : public LevelGuide {
public:
    /// Null, after a log line, when its scenes cannot be built or lack a node that it needs.
    static MGuideSwitchOpt* create(BsGameLayer* layer) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<MGuideSwitchOpt>(layer); });
    }
    bool init(BsGameLayer* layer);

    void setCallbackOnGuideFinished(const Action& onFinished) { _onEnd = onFinished; }
    bool addMask();
    void finish();
    void onClickMaskBtn(engine::Ref*, engine::Control::EventType) { finish(); }

private:
    using LevelGuide::init;

    bool _finished = false;
};
