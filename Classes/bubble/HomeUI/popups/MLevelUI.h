#pragma once

#include "bubble/HomeUI/popups/LevelPopup.h"

/// The popup before a level: its number, its kind of target, and the button that starts it.
class MLevelUI : public LevelPopup {
public:
    static MLevelUI* create(int level) { return engine::create<MLevelUI>(level); }
    bool init(int level);

    /// The action runs once, when the popup closes by either button.
    void show(const Action& closeAction);
    void refreshUI();
    void close() { dismiss(); }

    void onCloseClick(engine::Ref*, EventType) { close(); }
    void onClickPlay(engine::Ref*, EventType);

private:
    using LevelPopup::init;
};
