/*
 * Passes sound requests on to the current implementation, and drops them when that is null.
 */
#include "engine_ext/services/VuzAudio.h"

namespace vuzprotocol {

VuzAudio* VuzAudio::getInstance() {
    // Never deleted, so it can still be called while other static objects are destroyed at exit.
    static auto* instance = new VuzAudio;
    return instance;
}

void VuzAudio::playAudio(const std::string& name) {
    if (_impl) _impl->playAudio(name);
}

void VuzAudio::playAudio(const std::string& bank, const std::string& event) {
    if (_impl) _impl->playAudio(bank, event);
}

void VuzAudio::playAudio(const std::string& bank, const std::string& event, bool force,
                         const std::vector<AudioParam>& params) {
    // `force` and `params` are handed on as they are; their effect is up to the implementation.
    if (_impl) _impl->playAudio(bank, event, force, params);
}

void VuzAudio::setEventVolume(const std::string& bank, const std::string& event, int volume) {
    if (_impl) _impl->setEventVolume(bank, event, volume);
}

}  // namespace vuzprotocol
