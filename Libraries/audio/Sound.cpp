/*
 * Stores the player's two sound switches and passes play and stop requests to `VuzWise`. Each
 * switch lives in three places, which the enable methods update together: the member for the
 * getters, the saved setting, and the service that does the muting.
 */
#include "audio/Sound.h"

#include "audio/VuzWise.h"
#include "base/RateLimit.h"
#include "engine/core/UserDefault.h"

using engine::UserDefault;

namespace {

// Saved settings are found under these keys, so renaming one would lose the players' choices.
constexpr std::string_view kMusicKey = "BT_SND_KEY_MUSIC_ENABLED";
constexpr std::string_view kEffectsKey = "BT_SND_KEY_SOUND_ENABLED";

}  // namespace

Sound* Sound::shared() {
    // Created on first use and not deleted; the constructor reads the settings at that moment.
    static auto* const instance = new Sound;
    return instance;
}

Sound::Sound()
    : _musicEnabled(UserDefault::getInstance()->getBoolForKey(kMusicKey, true)),
      _soundEffectEnabled(UserDefault::getInstance()->getBoolForKey(kEffectsKey, true)) {}

void Sound::enableMusic(bool enabled) {
    _musicEnabled = enabled;
    UserDefault::getInstance()->setBoolForKey(kMusicKey, enabled);
    VuzWise::getInstance()->setBGMEnable(enabled);
}

void Sound::enableSoundEffect(bool enabled) {
    _soundEffectEnabled = enabled;
    VuzWise::getInstance()->setSFXEnable(enabled);
    UserDefault::getInstance()->setBoolForKey(kEffectsKey, enabled);
}

VWReturn Sound::playEffect(const std::string& name, int intervalMs) {
    // A call that comes too early posts nothing and returns a default `VWReturn`.
    return base::passRateLimit(name.c_str(), static_cast<float>(intervalMs)) ? postEvent(name, true) : VWReturn{};
}

VWReturn Sound::postEvent(const std::string& name, bool force, const std::map<std::string, float>& params) {
    VuzWise* service = VuzWise::getInstance();
    const VWReturn result = service->postEvent(name, force);
    // Parameters follow the post, so that the new instance exists and receives them too.
    for (const auto& [parameter, value] : params) service->setParameterByEvent(name, parameter, value);
    return result;
}

void Sound::stopEffect(const VWReturn& instance) {
    VuzWise::getInstance()->stop(instance);
}

void Sound::stopEffect(const std::string& name) {
    VuzWise::getInstance()->stop(name);
}
