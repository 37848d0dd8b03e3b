/*
 * Overrides the audio interface with calls that name a sound by event alone or by bank and event.
 * The longest overload adds parameters and control over forcing.
 */
#pragma once

#include "engine_ext/services/VuzAudio.h"

/// Plays what scenes ask for through the audio service.
class AudioProtocolWise : public vuzprotocol::VuzAudioImpl {
public:
    void playAudio(const std::string& name) override;
    void playAudio(const std::string& bank, const std::string& event) override;
    void playAudio(const std::string& bank, const std::string& event, bool force,
                   const std::vector<vuzprotocol::AudioParam>& params) override;
    void setEventVolume(const std::string& bank, const std::string& event, int volume) override;
};
