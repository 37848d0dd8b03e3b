#include "engine/core/AudioPlayer.h"

#include <algorithm>

#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

std::string resolve(const std::string& name) {
    return FileUtils::getInstance()->fullPathForFilename(getFileNameToOgg(name));
}

}  // namespace

AudioPlayer* AudioPlayer::getInstance() {
    static auto* instance = new AudioPlayer;
    return instance;
}

int AudioPlayer::play(const std::string& name, bool loop, float volume) {
    const std::string path = resolve(name);
    if (!_output || path.empty()) return kInvalidId;
    // An output takes a volume from silent (0) to full (1). One that is no number is silent: it passes any clamp as
    // it is, and the output would cut it to a whole step of its mixer, which is undefined for NaN.
    const float bounded = volume > 0 ? std::min(volume, 1.f) : 0.f;
    const int id = _output->play(path, loop, bounded);
    if (!_keepsDecodedSounds()) _output->uncache(path);
    return id;
}

void AudioPlayer::stop(int id) {
    if (_output) _output->stop(id);
}

void AudioPlayer::preload(const std::string& name, std::function<void(bool)> done) {
    const std::string path = resolve(name);
    const bool loaded = !path.empty() && (!_output || !_keepsDecodedSounds() || _output->preload(path));
    if (done) Scheduler::getInstance()->post([done = std::move(done), loaded] { done(loaded); });
}

void AudioPlayer::uncache(const std::string& name) {
    if (const std::string path = resolve(name); _output && !path.empty()) _output->uncache(path);
}

bool AudioPlayer::_keepsDecodedSounds() const {
    return _systemVersion == 0 || _systemVersion >= EngineConfig::minAudioCacheSupportAndroidSystemVersion();
}

}  // namespace engine
