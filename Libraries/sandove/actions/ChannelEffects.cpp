/*
 * Carries out the sound and vibration keyframes of a timeline by passing their stored values to
 * the audio service or the vibrator. The progress argument is ignored, so each update call
 * triggers the effect again. Both sound effects do nothing while scene audio is off; the vibration
 * effects do not look at that switch.
 */
#include "sandove/actions/ChannelEffects.h"

#include "base/Files.h"
#include "engine/core/EngineConfig.h"
#include "engine/scene/Vibrator.h"
#include "engine_ext/services/VuzAudio.h"
#include "sandove/reader/VUZReader.h"

namespace sandove {

void VUZSoundEffect::update(float) {
    if (!engine::EngineConfig::getSceneAudioEnable()) return;
    vuzprotocol::VuzAudio::getInstance()->playAudio(std::string(base::withoutExtension(_file)));
}

void VUZWiseEffect::update(float) {
    if (!engine::EngineConfig::getSceneAudioEnable()) return;
    std::vector<vuzprotocol::AudioParam> parameters;
    for (const engine::Value& entry : _parameters) {
        const engine::ValueVector& pair = entry.asVector();
        // Entries without both name and value are skipped, since both are read below.
        if (pair.size() < 2) continue;
        vuzprotocol::AudioParam& parameter = parameters.emplace_back();
        parameter.name = pair[0].asString();
        parameter.value = pair[1].asFloat();
    }
    auto* audio = vuzprotocol::VuzAudio::getInstance();
    audio->setEventVolume(_bank, _event, _volume);
    audio->playAudio(_bank, _event, _force, parameters);
}

void VUZShakeEffect::update(float) {
    engine::Vibrator::getInstance()->vibrate(_first, _second);
}

void VUZShake2Effect::update(float) {
    engine::Vibrator::getInstance()->playVibrationSequence(_pattern);
}

}  // namespace sandove
