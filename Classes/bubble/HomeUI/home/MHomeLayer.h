#pragma once

#include <set>
#include <string>

#include "bubble/HomeUI/home/HomePageItemUI.h"
#include "engine/widgets/Control.h"

class BsGameScene;
class GoldButton;
class MapLayer;
class QCoreLayer;

/// The screen between levels: the map under a frame of buttons and counters. It hangs from the top centre of the
/// screen.
class MHomeLayer : public HomePageItemUI {
public:
    /// The scene that the screen is built from.
    static constexpr const char* kSceneName = "关卡外_主界面";

    /// Null when its scene cannot be built.
    static MHomeLayer* create(BsGameScene*) { return engine::create<MHomeLayer>(); }
    bool init() override;

    void onEnterFromLoading() { passLevellogic(); }
    void onEnterFromLevel() { passLevellogic(); }
    /// Runs the steps that follow a level (unlock, new booster, gold, next start popup) until one has to wait.
    void passLevellogic();

    void toLevelLocation(int level, bool, float);
    /// Moves the map's progress at once.
    float unlockToLevel(int level);
    void playLevelBtnShake();

    /// Lays out the shortcuts that want to be shown.
    void relocateIcons();
    void setShown(bool shown);
    bool getShown() const { return _shown; }
    /// The icons stay away until every name that was pushed has been deleted.
    void outCommandPush(const std::string& name);
    void outCommandDel(const std::string& name);

    /// Null for a group that has no gold, or when the gold bar's scene is damaged.
    GoldButton* getGoldButton() const { return _goldButton; }
    /// Null in the jigsaw variant, or when a scene of the map is damaged.
    MapLayer* getMapItemLayer() const { return _map; }
    bool isEnterHomeLayer() const { return true; }

    void onPlayClick(engine::Ref*, engine::Control::EventType) { _showStartPopup(); }
    void onSettingClick(engine::Ref*, engine::Control::EventType);
    void onBookClick(engine::Ref*, engine::Control::EventType);

    void onEnter() override;

private:
    /// The steps answer whether they wait; one that does calls `passLevellogic` when it is over.
    bool _showProgress();
    bool _playUnlock();
    bool _introduceBooster();
    bool _collectGold();
    bool _offerNewLevel();

    bool _hasNewLevel() const;
    void _showStartPopup() const;
    void _updateLevelBtnUI();

    QCoreLayer* _scene = nullptr;
    QCoreLayer* _levelButton = nullptr;
    MapLayer* _map = nullptr;
    GoldButton* _goldButton = nullptr;
    size_t _step = 0;
    int _lastSeenLevel = 0;
    bool _shown = true;
    std::set<std::string> _outCommands;
};
