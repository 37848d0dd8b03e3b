#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace sound {

/// The open sound card. While it lives it also serves `engine::AudioPlayer`, and keeps the sum of both from clipping.
class Device {
public:
    /// Adds its sound to interleaved stereo, on the card's thread.
    using Source = std::function<void(std::span<float>)>;

    /// Null when nothing can be heard. `problem` then says why, unless silence was asked for (SDL's "dummy" driver).
    static std::unique_ptr<Device> open(int bufferFrames, Source source, std::string& problem);
    ~Device();

    /// Holds the plain files that are playing.
    void pauseFiles(bool paused);

private:
    explicit Device(Source source);
    void _finish(std::span<float> stereo);

    Source _source;
    float _limiterGain = 1;
};

}  // namespace sound
