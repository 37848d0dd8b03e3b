#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// The popup over a won level. There is one, which every win shows again.
class GameWinUI : public engine::Node {
public:
    /// Null when its scene cannot be built.
    static GameWinUI* getInstance();
    bool init() override;

    /// `firstPass` is 1 when the level had never been passed. The score is not shown.
    void show(int level, int score, int stars, int firstPass, int gold);
    /// Leads home, by way of an interstitial and the rating prompt.
    void onNextClick(engine::Ref*, engine::Control::EventType);

private:
    /// Without cleanup, so that the scene's looping timelines run again at the next win.
    void _detach() { removeFromParentAndCleanup(false); }

    QCoreLayer* _scene = nullptr;
    int _level = 0;
    int _firstPass = 0;
};
