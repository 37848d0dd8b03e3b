#pragma once

#include "bubble/HomeUI/popups/PopupLayer.h"

class BsGameLayer;

/// The offer of more moves when they have run out: free, for a video or for gold. The level adds it as a child.
class MoreStepUI : public PopupLayer {
public:
    static constexpr int kMoves = 5;
    static constexpr int kGoldPrice = 900;

    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static MoreStepUI* create(BsGameLayer* layer) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<MoreStepUI>(layer); });
    }
    bool init(BsGameLayer* layer);

    /// `result` hears, once, whether the moves were given.
    void show(const std::function<void(bool)>& result);
    void close();
    /// Sends the panel away and hands the moves to the shooter.
    void addBubbleEffect(int moves, const Action& done);

private:
    using PopupLayer::init;

    void _clickForFree(engine::Ref*, EventType);
    void _clickForWatchVideo(engine::Ref* sender, EventType);
    void _clickForGold(engine::Ref*, EventType);
    void _onCloseClick(engine::Ref*, EventType) { _refuse(); }

    bool _isOpen() const { return !_decided && _gameLayer; }
    void _onVideoWatched();
    void _reportRevive(int item) const;
    void _accept();
    void _refuse();
    void _report(bool given);
    void _sendPanelAway();

    engine::WeakRef<engine::Node> _gameLayer;
    BsGameLayer* _game() const;
    QCoreLayer* _options = nullptr;
    std::function<void(bool)> _result;
    bool _goldEnabled = false;
    bool _decided = false;
    bool _panelAway = false;
    bool _closed = false;
};
