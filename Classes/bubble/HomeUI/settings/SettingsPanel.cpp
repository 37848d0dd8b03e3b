/*
 * Binds the controls of a settings scene and keeps its marks in step with the stored state. Each
 * switch handler flips one setting and then calls refreshState(), which reads everything anew, so
 * no copy of a switch is held here.
 */
#include "bubble/HomeUI/settings/SettingsPanel.h"

#include "bubble/HomeUI/settings/SettingModule.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

bool SettingsPanel::initPanel(const std::string& sceneName, std::string_view closeButton) {
    if (!initWithScene(sceneName, "layerWrapper")) return false;
    _scene->requireOutlet<engine::Control>(closeButton);
    _scene->bindControlSelector(this, "btn_music", &SettingsPanel::onMusicSwitch);
    _scene->bindControlSelector(this, "btn_effect", &SettingsPanel::onEffectSwitch);
    _scene->bindControlSelector(this, closeButton, &SettingsPanel::onCloseClick);
    // The call is virtual, so an override already runs here, before initPanel() returns: it can
    // use _scene, but nothing that the subclass sets up afterwards.
    refreshState();
    return true;
}

void SettingsPanel::refreshState() {
    SettingModule* settings = SettingModule::getInstance();
    _scene->setOutletVisible("music_mark", !settings->getMusicEnable());
    _scene->setOutletVisible("effect_mark", !settings->getEffectEnable());
    _scene->setOutletVisible("color_mark", !MPlayerData::getInstance()->isColorBlindnessMode());
}

void SettingsPanel::onMusicSwitch(engine::Ref*, EventType) {
    CoreFunc::playBtnEfx();
    SettingModule* settings = SettingModule::getInstance();
    // The getter may first turn the music on to settle a mismatch; this tap then turns it off.
    settings->setMusicEnable(!settings->getMusicEnable());
    refreshState();
}

void SettingsPanel::onEffectSwitch(engine::Ref*, EventType) {
    CoreFunc::playBtnEfx();
    SettingModule* settings = SettingModule::getInstance();
    settings->setEffectEnable(!settings->getEffectEnable());
    refreshState();
}

void SettingsPanel::onCloseClick(engine::Ref*, EventType) {
    CoreFunc::playBtnEfx();
    close();
}
