#pragma once

#include "bubble/HomeUI/popups/LevelPopup.h"

/// The popup before a level: its number, its kind of target, and the button that starts it.
class MLevelUI : public LevelPopup {
public:
    /// Null, after a log line, when its scene cannot be built or lacks a node that it needs.
    static MLevelUI* create(int level) {
        return QCoreLayer::buildOrLeaveOut([=] { return engine::create<MLevelUI>(level); });
    }
    bool init(int level);
    /// Shows the popup of the level; without it, the level starts at once.
    static void popUp(int level);

    /// The action runs once, when the popup closes by either button.
    void show(const Action& closeAction);
    void refreshUI();
    void close() { dismiss(); }

    void onCloseClick(engine::Ref*, EventType) { close(); }
    void onClickPlay(engine::Ref*, EventType);

private:
    using LevelPopup::init;
};
