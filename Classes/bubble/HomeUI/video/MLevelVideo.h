#pragma once

#include <functional>

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class MTipsUI;

/// One offer of a free booster for a video before a level. It holds the panel, shows the video, grants the booster
/// and then runs one of its two actions: the popup chains go on either way.
class MLevelVideo : public engine::Node {
public:
    using Action = std::function<void()>;

    /// Seconds between the video's end, or a press that finds none, and the panel's exit.
    static constexpr float kCloseDelay = 1;

    /// Opens the offer for the level index. When its panel cannot be built, the offer ends at once, unrewarded.
    static MLevelVideo* popUp(int level, const Action& notRewarded, const Action& rewarded);

    /// One press of either button counts.
    virtual void onWatchVideoClick(engine::Ref* sender, engine::Control::EventType event);
    virtual void onCloseClick(engine::Ref* sender, engine::Control::EventType event);
    /// The success of the video: picks a booster for the level, grants its item, and closes after a while.
    void onVideoRewarded();
    void close();
    void closeDelay();

    MTipsUI* getPanel() const { return _panel; }

private:
    MTipsUI* _panel = nullptr;
    Action _notRewarded;
    Action _rewarded;
    bool _isRewarded = false;
    bool _clicked = false;
    int _level = 0;
};
