#pragma once

#include "bubble/HomeUI/popups/PopupLayer.h"

/// The base of the popups that name a level and dress by its difficulty.
class LevelPopup : public PopupLayer {
protected:
    bool initWithLevel(int level, const std::string& sceneName);
    /// Clears the pre-level booster choice and puts the popup on screen.
    void open(Action closeAction);
    /// Runs the close action and leaves.
    void dismiss();
    void showLevelNumber();

    int _level = 0;

private:
    int _difficulty = 0;
};
