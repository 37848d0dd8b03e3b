/*
 * Plays the engine's own sound and plain files on one card through SDL_mixer, and limits their
 * sum. The device gives the audio player an output that plays files on mixer channels. On the
 * card's thread the mixer sums those channels first, then hands the buffer to `_finish`, where the
 * source adds its part and both are scaled together. The callback holds a bare pointer to the
 * device, so it has to be taken off before the device goes.
 */
#include "sound/Device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/AudioPlayer.h"
#include "engine/core/FileUtils.h"
#include "sound/Types.h"

namespace sound {
namespace {

constexpr float kCeiling = 0.89f;
/// The share of the way back to full gain that the limiter goes each frame: about 120 ms in all.
constexpr float kRelease = 1 / (0.12f * kSampleRate);

/// Plays whole files on the mixer's channels.
class FileOutput : public engine::AudioPlayer::Output {
public:
    // The channels play straight from the chunks held below, so they must fall silent before those
    // are freed.
    ~FileOutput() override { Mix_HaltChannel(-1); }

    int play(const std::string& path, bool loop, float volume) override {
        const Chunk chunk = _load(path);
        const int channel = Mix_GroupAvailable(-1);
        if (!chunk || channel < 0) return engine::AudioPlayer::kInvalidId;
        Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
        if (Mix_PlayChannel(channel, chunk.get(), loop ? -1 : 0) < 0) return engine::AudioPlayer::kInvalidId;
        // The channel already plays the new chunk, so letting go of its earlier one cuts nothing
        // off.
        _channels[channel] = {_nextId, chunk};
        return _nextId++;
    }

    void stop(int id) override {
        // An entry stays after its sound has ended, until the channel is used again. As each id is
        // handed out once, a late stop cannot hit a newer sound.
        for (const auto& [channel, playing] : _channels) {
            if (playing.id == id) Mix_HaltChannel(channel);
        }
    }

    bool preload(const std::string& path) override {
        const Chunk chunk = _load(path);
        if (chunk) _preloaded[path] = chunk;
        return chunk != nullptr;
    }

    void uncache(const std::string& path) override { _preloaded.erase(path); }

private:
    using Chunk = std::shared_ptr<Mix_Chunk>;
    struct Playing {
        int id;
        Chunk chunk;
    };

    Chunk _load(const std::string& path) const {
        if (const auto found = _preloaded.find(path); found != _preloaded.end()) return found->second;
        const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(path);
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        return chunk ? Chunk(chunk, Mix_FreeChunk) : nullptr;
    }

    std::map<std::string, Chunk> _preloaded;
    std::map<int, Playing> _channels;
    int _nextId = 0;
};

}  // namespace

std::unique_ptr<Device> Device::open(int bufferFrames, Source source, std::string& problem) {
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    if (driver && std::string_view(driver) == "dummy") return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
        return nullptr;
    }
    // With 0 for the allowed changes SDL converts to what the card wants. The callback can
    // therefore treat its bytes as float stereo at kSampleRate.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, bufferFrames, nullptr, 0) != 0) {
        problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<Device>(new Device(std::move(source)));
}

Device::Device(Source source) : _source(std::move(source)) {
    const auto finish = [](void* device, Uint8* bytes, int size) {
        static_cast<Device*>(device)->_finish({reinterpret_cast<float*>(bytes), size / sizeof(float)});
    };
    Mix_SetPostMix(finish, this);
    engine::AudioPlayer::getInstance()->setOutput(std::make_unique<FileOutput>());
}

Device::~Device() {
    engine::AudioPlayer::getInstance()->setOutput(nullptr);
    // Waits for a callback that is running, so `_finish` is not called after this.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Device::pauseFiles(bool paused) {
    paused ? Mix_Pause(-1) : Mix_Resume(-1);
}

void Device::_finish(std::span<float> stereo) {
    _source(stereo);
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        const float peak = std::max({std::abs(stereo[i]), std::abs(stereo[i + 1]), kCeiling});
        // A loud peak lowers the gain at once, within its own frame: 1.78 gives 0.89 / 1.78 = 0.5.
        // The way back covers 1/5760 of the remaining distance a frame. Both sides share the gain,
        // so the balance between them holds.
        _limiterGain = std::min(std::lerp(_limiterGain, 1.f, kRelease), kCeiling / peak);
        stereo[i] *= _limiterGain;
        stereo[i + 1] *= _limiterGain;
    }
}

}  // namespace sound
