#pragma once

#include "bubble_sdk/Utils/ui/QCoreLayer.h"

/// A gold bar for scenes to embed. It follows the inventory, and keeps the video badge on the navigation bar's shop.
class GoldCoinBarUI : public QCoreLayer {
public:
    static constexpr char kGoldUpdatedEvent[] = "CustomEvent_GoldUpdated";
    static constexpr char kVideoSwitchEvent[] = "CustomEvent_OnVideoAdSwitchChanged";

    static GoldCoinBarUI* create() { return engine::create<GoldCoinBarUI>(); }
    static engine::Node* loadFromScene();
    GoldCoinBarUI();

    void refreshUI();
    /// The count that is shown never rises above the real gold.
    void addGold(int amount);
    void subGold(int amount) { addGold(-amount); }
    /// Refreshes every bar on stage.
    void updateGoldNum();
    /// Coins fly in from a point of the running scene. The count stays as it is.
    void addGoldAnim(int amount, engine::Vec2 from);
    void playUseCoins(int amount, const std::function<void()>& done);
    /// Fades out, changes parent without moving on screen, and fades in, in `seconds` all told.
    void fade2Node(engine::Node* parent, float seconds);

    void redpointAddForVideoAd();
    void redpointRemoveForVideoAd();

    void onEnter() override;
    void onExit() override;
    sandove::ControlSelector onResolveVUZControlSelector(engine::Ref* target, const std::string& name) override;
    /// Shows the gold once the bar knows the file that it comes from, so that a line about its label names it.
    void setAnimManager(const sandove::AnimationManagerMap& players) override {
        QCoreLayer::setAnimManager(players);
        refreshUI();
    }

private:
    void onCloseUI(engine::Ref*, engine::Control::EventType) {}
    void onAddConis(engine::Ref*, engine::Control::EventType);
    void _showGold(int gold);
    void _flyIn(QCoreLayer* coins, int amount, engine::Vec2 target);
    /// Null while there is no navigation bar.
    static QCoreLayer* _shopTip();

    std::vector<engine::ListenerId> _listenerIds;
    int _shownGold = 0;
    bool _videoBadge = false;
};

using GoldCoinBarUILoader = sandove::LoaderOf<GoldCoinBarUI>;
