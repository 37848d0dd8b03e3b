#pragma once

#include <functional>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

class BsGameLayer;

/// A three-step track of gifts that grow with the videos watched in a row. It slides its arrow and bar to the
/// current count, and marks the power of that step as in use for the level.
class MLevelLayerVideo : public QCoreLayer {
public:
    static constexpr int kStations = 3;
    static constexpr char kDescription[] = "Watch ads continuously to get bigger gifts!";

    static constexpr char kScene[] = "关卡内_连续视频礼包";

    static MLevelLayerVideo* create() { return engine::create<MLevelLayerVideo>(); }
    /// Loads the scene and shows it for the level. A scene whose root is of another class, or that has no control bound
    /// to "onButtonClick", the panel's only way out, or no timeline "out" by which it leaves, is left out after a log
    /// line: `done` then runs at once, and the answer is null.
    static MLevelLayerVideo* popUp(BsGameLayer* layer, const std::function<void()>& done);

    void show(BsGameLayer* layer, const std::function<void()>& done);
    void hide();
    /// Draws the track as it stood at the last count shown.
    void refreshUI();
    /// Moves the track to the current count; `afterShow` when the move follows `show`.
    void updateProgress(bool afterShow);
    void setContent();

    /// The count that the track showed last, shared by every panel.
    static int getOpenTimes();
    static void setOpenTimes(int times);

    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void onButtonClick(engine::Ref* sender, engine::Control::EventType event) override;
    void resetVar() override;
    void onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) override;

private:
    void _leave();
    void _slideTo(int count, bool afterShow);
    QCoreLayer* _station(int number) const;

    /// The count that the track showed last, shared by every panel for the whole run.
    static int mOpentimes;

    std::function<void()> _done;
    bool _leaving = false;
};

using MLevelLayerVideoLoader = sandove::LoaderOf<MLevelLayerVideo>;
