#pragma once

#include <map>
#include <string>

#include "audio/VWReturn.h"
#include "engine/core/Ref.h"

/// How the game's own code plays, stops and switches sound. Muting happens further down, so callers post regardless
/// of the switches. Main thread only.
class Sound : public engine::Ref {
public:
    static Sound* shared();

    void enableMusic(bool enabled);
    void enableSoundEffect(bool enabled);
    bool isMusicEnable() const { return _musicEnabled; }
    bool isSoundEffectEnable() const { return _soundEffectEnabled; }

    /// Plays over earlier instances, unless anyone played this name less than `intervalMs` ago.
    VWReturn playEffect(const std::string& name, int intervalMs = 0);
    /// Without `force`, nothing is posted while the event still sounds. The parameters go to every instance of the
    /// event, the new one included.
    VWReturn postEvent(const std::string& name, bool force, const std::map<std::string, float>& params = {});

    void stopEffect(const VWReturn& instance);
    /// Every instance of the event.
    void stopEffect(const std::string& name);

private:
    Sound();

    bool _musicEnabled;
    bool _soundEffectEnabled;
};
