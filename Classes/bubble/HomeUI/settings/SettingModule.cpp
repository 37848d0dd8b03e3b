/*
 * Reads music and effects from the sound service on each call, and the other flags from copies
 * made when the singleton is first used. The music switch is also kept in UserDefault, which lets
 * its getter compare the two.
 */
#include "bubble/HomeUI/settings/SettingModule.h"

#include "audio/Sound.h"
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
    Sound::shared()->enableMusic(on);
    UserDefault::getInstance()->setBoolForKey(kMusicKey, on);
}

// Can write although it reads: with false stored and the service on, both are set to true, so that
// the next call finds them agreeing.
bool SettingModule::getMusicEnable() {
    const bool on = Sound::shared()->isMusicEnable();
    if (UserDefault::getInstance()->getBoolForKey(kMusicKey) == on) return on;
    setMusicEnable(true);
    return true;
}

void SettingModule::setEffectEnable(bool on) {
    Sound::shared()->enableSoundEffect(on);
}

bool SettingModule::getEffectEnable() const {
    return Sound::shared()->isSoundEffectEnable();
}

void SettingModule::setRTEnabled(bool on) {
    // Saves only on a change; setting true twice writes once.
    if (std::exchange(_rt, on) != on) UserDefault::getInstance()->setBoolForKey(kRtKey, on);
}
