#pragma once

/// The player's preferences. Music and effects belong to the sound service; the rest is read once from the settings.
class SettingModule {
public:
    static SettingModule* getInstance();

    void setMusicEnable(bool on);
    /// Turns the music on when the stored switch and the sound service disagree.
    bool getMusicEnable();
    void setEffectEnable(bool on);
    bool getEffectEnable() const;

    bool getVibrateEnable() const { return _vibrate; }
    bool getVideoAdEnable() const { return _videoAds; }
    void setRTEnabled(bool on);
    bool isRTEnabled() const { return _rt; }

private:
    SettingModule();

    bool _vibrate;
    bool _videoAds;
    bool _rt;
};
