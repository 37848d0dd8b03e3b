#pragma once

#include <functional>
#include <string>

#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

namespace engine {
class ProgressTimer;
}
class QCoreLayer;

/// Free gold for videos: 250 a video, five a calendar day, with a bar over the five. The day's count is kept in the
/// settings, so that the panel and the home shortcut agree.
class FreeGoldUI : public engine::Node {
public:
    static constexpr int kGoldPerVideo = 250;
    static constexpr int kVideosPerDay = 5;
    /// Seconds between two accepted taps of the video button.
    static constexpr int kTapInterval = 60;
    static constexpr char kDayKey[] = "UserData_FreeGoldRewardDay";
    static constexpr char kTimesKey[] = "UserData_FreeGoldRewardTimes";
    static constexpr char kPurchasedEvent[] = "CustomEvent_ShopShowPurchasedGoldEnd";

    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static FreeGoldUI* create() {
        return QCoreLayer::buildOrLeaveOut([] { return engine::create<FreeGoldUI>(); });
    }
    bool init() override;

    /// "year-month-day" of the local calendar, without padding.
    static std::string today();
    /// The videos rewarded today, as stored; one below zero, which cannot have been stored, reads as 0.
    static int storedTimes();

    void popup(std::function<void()> done);
    void close();
    /// Starts the count again on a new day, and loads it.
    void checkData();
    void refreshUI();

    void onClickPurchase(engine::Ref* sender, engine::Control::EventType event);
    void onClickClose(engine::Ref*, engine::Control::EventType) { close(); }
    void onClickGetReward(engine::Ref* sender, engine::Control::EventType event);
    void onClickPromptOK(engine::Ref*, engine::Control::EventType) { _hidePrompt(); }
    void onClickPromptClose(engine::Ref*, engine::Control::EventType) { _hidePrompt(); }

    /// What a watched video earns. It counts and grants whether or not the panel is still there, and once a video.
    static void grantVideoReward(engine::WeakRef<FreeGoldUI> panel);
    /// For a test that moves the clock: the last accepted tap is kept for the whole run.
    static void forgetLastTap();

    int getTimes() const { return _times; }
    QCoreLayer* getMainLayer() const { return _main; }
    QCoreLayer* getPromptLayer() const { return _prompt; }

private:
    void _showPrompt();
    void _hidePrompt();
    /// Lays the "Left today:" line out in the reading order of its language.
    void _placeRetains();

    QCoreLayer* _main = nullptr;
    QCoreLayer* _prompt = nullptr;
    engine::ProgressTimer* _progress = nullptr;
    std::function<void()> _done;
    int _times = 0;
    /// Nothing sets it: the box grants no item.
    int _rewardItem = 0;
    bool _closing = false;
};
