#pragma once

#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

class BsGameLayer;
class MTipsUI;
class QCoreLayer;

/// The offer of three more balls for a video, late in a level that the player keeps failing. It lives in the level
/// layer for the whole play and shows its button at most once. Its panel leaves with the level.
class MAddStepVideo : public engine::Node {
public:
    static constexpr int kBalls = 3;
    static constexpr int kMostMovesLeft = 3;
    static constexpr int kFirstLevel = 39;
    static constexpr int kLeastFailures = 2;
    static constexpr float kCloseDelay = 0.5f;

    static MAddStepVideo* create(BsGameLayer* layer) { return engine::create<MAddStepVideo>(layer); }
    bool init(BsGameLayer* layer);

    /// After each shot.
    void logic(int movesLeft);

    void onAddClick(engine::Node* pressed);
    void onWatchVideoClick(engine::Ref* sender, engine::Control::EventType event);
    void onCloseClick(engine::Ref*, engine::Control::EventType) { close(); }
    /// The video's success: the balls fly into the launcher.
    void onVideoRewarded();
    void onVideoFailed();
    void close();
    void closeDelay();

    QCoreLayer* getButton() const { return _button; }
    MTipsUI* getPanel() const { return _panel; }

    void onExit() override;

private:
    using Node::init;

    void _removeButton();
    static void _forgetOptions(MTipsUI* panel);

    BsGameLayer* _layer = nullptr;
    QCoreLayer* _button = nullptr;
    MTipsUI* _panel = nullptr;
    bool _shown = false;
    bool _videoPending = false;
};
