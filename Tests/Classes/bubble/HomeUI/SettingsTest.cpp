#include <gtest/gtest.h>

#include "audio/Sound.h"
#include "bubble/HomeUI/settings/SettingModule.h"
#include "engine/core/UserDefault.h"

namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// Whether anything was ever written under the key: a stored value hides the fallback of either kind.
bool isStored(const char* key) {
    return store()->getBoolForKey(key, true) == store()->getBoolForKey(key, false);
}

TEST(Settings, MusicFollowsTheSoundServiceAndTurnsOnWhenTheTwoDisagree) {
    SettingModule* settings = SettingModule::getInstance();
    Sound* sound = Sound::shared();
    // A first start: nothing stored, music on in the sound service.
    ASSERT_FALSE(isStored("kMusic"));
    ASSERT_TRUE(sound->isMusicEnable());
    EXPECT_TRUE(settings->getMusicEnable());
    EXPECT_TRUE(store()->getBoolForKey("kMusic"));

    settings->setMusicEnable(false);
    EXPECT_FALSE(settings->getMusicEnable());
    EXPECT_FALSE(sound->isMusicEnable());

    // The sound service was switched off behind the setting's back.
    settings->setMusicEnable(true);
    sound->enableMusic(false);
    EXPECT_TRUE(settings->getMusicEnable());
    EXPECT_TRUE(sound->isMusicEnable());
    EXPECT_TRUE(store()->getBoolForKey("kMusic"));
}

TEST(Settings, EffectsAndUnchangedSwitchesWriteNothingOfTheirOwn) {
    SettingModule* settings = SettingModule::getInstance();
    settings->setEffectEnable(false);
    EXPECT_FALSE(settings->getEffectEnable());
    settings->setEffectEnable(true);
    EXPECT_TRUE(settings->getEffectEnable());
    settings->setRTEnabled(false);
    for (const char* key : {"kMusic", "kVibrate", "kVideoAdEnable", "IS_RT_ENABLED"})
        EXPECT_FALSE(isStored(key)) << key;
    // The defaults of what is not stored.
    EXPECT_TRUE(settings->getVibrateEnable());
    EXPECT_TRUE(settings->getVideoAdEnable());

    settings->setRTEnabled(true);
    EXPECT_TRUE(settings->isRTEnabled());
    EXPECT_TRUE(store()->getBoolForKey("IS_RT_ENABLED"));
}

}  // namespace
