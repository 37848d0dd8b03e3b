#pragma once

#include "bubble/HomeUI/popups/LevelPopup.h"

/// The popup over a level that is lost for good: retry it, or leave.
class LevelFailedUI : public LevelPopup {
public:
    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static LevelFailedUI* create(int level) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<LevelFailedUI>(level); });
    }
    bool init(int level);

    void show(const Action& closeAction);

private:
    using LevelPopup::init;

    void _refreshUI() { showLevelNumber(); }
    void _close() { dismiss(); }
    void _onCloseClick(engine::Ref*, EventType);
    void _onClickPlay(engine::Ref*, EventType);
    void _choose(const Action& wayOut);
};
