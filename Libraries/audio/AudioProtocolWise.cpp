/*
 * Forwards requests to the `VuzWise` singleton and keeps no state. The one conversion is from the
 * interface's parameter type to the service's.
 */
#include "audio/AudioProtocolWise.h"

#include "audio/VuzWise.h"

void AudioProtocolWise::playAudio(const std::string& name) {
    // The flag is `force`: the event is posted even while it still sounds.
    VuzWise::getInstance()->postEvent(name, true);
}

void AudioProtocolWise::playAudio(const std::string& bank, const std::string& event) {
    VuzWise::getInstance()->postEventByBnk(bank, event);
}

void AudioProtocolWise::playAudio(const std::string& bank, const std::string& event, bool force,
                                  const std::vector<vuzprotocol::AudioParam>& params) {
    std::vector<VWSandoveParam> converted;
    // Filled by position, so this order must follow the member order of `VWSandoveParam`.
    for (const auto& param : params) converted.push_back({param.name, param.value, param.minValue, param.maxValue});
    // The service takes the parameters before `force`, the reverse of this method.
    VuzWise::getInstance()->postEventByBnk(bank, event, converted, force);
}

void AudioProtocolWise::setEventVolume(const std::string& bank, const std::string& event, int volume) {
    VuzWise::getInstance()->setEventVolume(bank, event, volume);
}
