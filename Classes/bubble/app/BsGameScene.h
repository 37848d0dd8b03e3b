#pragma once

#include <vector>

#include "engine/scene/Scene.h"

class BsGameLayer;
class BsSceneTransitionEffect;
class DebugNode;
class HomePages;
class MHomeLayer;
class NavgationBar;
struct GameCreateParams;

/// The only scene that the game runs. It shows the loading screen, then swaps the home layer and the level layer behind
/// a cover. Levels count from 0.
class BsGameScene : public engine::Scene {
public:
    static BsGameScene* create() { return engine::create<BsGameScene>(); }
    BsGameScene();
    ~BsGameScene() override;
    bool init() override;
    void onEnter() override;

    /// Only the first call counts.
    void start();
    bool isLoading() const { return _step <= kAwaitingLoad; }
    /// Whether a cover has been asked for and has not gone yet.
    bool isInTransition() const;
    void gameTickPerSecond(float dt);

    /// Of the requests made behind one cover, the last holds.
    void levelNew(int level, bool = false) { _startNewLevel(level); }
    /// Does nothing when no level runs.
    void levelRetry();
    void levelClose();
    /// Opens the level at once, for a replay that draws these random numbers.
    void playScreenRecord(int level, const std::vector<int>& randomNumbers);

    /// The way in for every popup and prompt.
    void addUI2PromptLayer(engine::Node* node) { addChild(node); }

    /// Null until the home screen is first needed. It lives on, out of the tree, while a level runs.
    MHomeLayer* getHomeLayer() const;
    /// Null when no level runs.
    BsGameLayer* getGameLayer() const;
    DebugNode* getDebugNode() const { return _debugNode; }
    /// The home screen has no pager and no navigation bar, so these are null.
    HomePages* getHomePage() const { return nullptr; }
    NavgationBar* getNavBar() const { return nullptr; }

    /// Lets the camera see this far behind the screen's plane.
    void setViewDepth(float depth);

private:
    enum Step { kCreated = -1, kStarted, kAwaitingLoad };

    void _processNext();
    void _startUp();
    void _onLoaded();
    void _startNewLevel(int level);
    /// Covers the screen, then runs `swap`, in place of any swap that is still waiting.
    void _behindCover(std::function<void(BsSceneTransitionEffect*)> swap);
    void _openLevel(const GameCreateParams& params);
    void _removeLevel();
    void _showHome();
    void _hideHome();

    int _step = kCreated;
    DebugNode* _debugNode = nullptr;
    engine::RefPtr<MHomeLayer> _homeLayer;
    engine::WeakRef<BsGameLayer> _gameLayer;
    engine::WeakRef<BsSceneTransitionEffect> _cover;
};
