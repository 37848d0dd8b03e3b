#pragma once

#include "bubble/HomeUI/popups/PopupLayer.h"

/// What the two settings panels share: the switches for music and effects, and the marks on what is switched off.
class SettingsPanel : public PopupLayer {
public:
    virtual void refreshState();
    virtual void close() = 0;

    void onMusicSwitch(engine::Ref*, EventType);
    void onEffectSwitch(engine::Ref*, EventType);
    void onCloseClick(engine::Ref*, EventType);

protected:
    bool initPanel(const std::string& sceneName, std::string_view closeButton);
};
