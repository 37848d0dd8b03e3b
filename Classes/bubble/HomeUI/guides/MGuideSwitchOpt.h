#pragma once

#include "bubble/HomeUI/guides/LevelGuide.h"

/// The third level's tutorial: it lights up the launcher and waits for the press that swaps the bubbles.
class MGuideSwitchOpt : public LevelGuide {
public:
    static MGuideSwitchOpt* create(BsGameLayer* layer) { return engine::create<MGuideSwitchOpt>(layer); }
    bool init(BsGameLayer* layer);

    void setCallbackOnGuideFinished(const Action& onFinished) { _onEnd = onFinished; }
    bool addMask();
    void finish();
    void onClickMaskBtn(engine::Ref*, engine::Control::EventType) { finish(); }

private:
    using LevelGuide::init;

    bool _finished = false;
};
