#include "bubble/HomeUI/settings/SettingModule.h"

#include "engine/core/UserDefault.h"

using engine::UserDefault;

namespace {

constexpr char kMusicKey[] = "kMusic";
constexpr char kRtKey[] = "IS_RT_ENABLED";

}  // namespace

SettingModule* SettingModule::getInstance() {
    static SettingModule instance;
    return &instance;
}

SettingModule::SettingModule()
    : _vibrate(UserDefault::getInstance()->getBoolForKey("kVibrate", true)),
      _videoAds(UserDefault::getInstance()->getBoolForKey("kVideoAdEnable", true)),
      _rt(UserDefault::getInstance()->getBoolForKey(kRtKey)) {}

void SettingModule::setMusicEnable(bool on) {
    // TODO(wire): Sound::shared()->enableMusic(on)
    UserDefault::getInstance()->setBoolForKey(kMusicKey, on);
}

bool SettingModule::getMusicEnable() {
    // TODO(wire): Sound::shared()->isMusicEnable()
    const bool on = UserDefault::getInstance()->getBoolForKey(kMusicKey, true);
    if (UserDefault::getInstance()->getBoolForKey(kMusicKey) == on) return on;
    setMusicEnable(true);
    return true;
}

void SettingModule::setEffectEnable([[maybe_unused]] bool on) {
    // TODO(wire): Sound::shared()->enableSoundEffect(on)
}

bool SettingModule::getEffectEnable() const {
    // TODO(wire): Sound::shared()->isSoundEffectEnable()
    return true;
}

void SettingModule::setRTEnabled(bool on) {
    if (std::exchange(_rt, on) != on) UserDefault::getInstance()->setBoolForKey(kRtKey, on);
}
