#pragma once

#include <array>
#include <memory>
#include <span>

#include "sound/Bank.h"

struct OggOpusFile;

namespace sound {

/// Left and right.
using Gains = std::array<float, 2>;

/// A clip as it plays: its place, its fade and its decoder. It decodes as it goes, so no clip is ever held unpacked.
class Voice {
public:
    /// The most frames that one call of `mix` takes.
    static constexpr size_t kBlockFrames = 256;

    /// The clip's bytes must outlive the voice.
    Voice(const Clip& clip, bool loops, int fadeInMs);

    void stop(Fade fade);
    void pause(Fade fade);
    void resume(Fade fade);

    bool isStopping() const { return _state == State::Stopping; }
    bool hasEnded() const;
    bool isDamaged() const { return _damaged; }

    /// Adds the next frames to interleaved stereo. The gains glide from those of the last call, so changes don't click.
    void mix(std::span<float> stereo, Gains gains);
    /// Lets time pass unheard. Not to be combined with `mix`.
    void skip(int64_t frames);

private:
    enum class State { Playing, Pausing, Stopping };
    struct CloseDecoder {
        void operator()(OggOpusFile* decoder) const;
    };

    void _fadeTo(State state, Fade fade);
    float _level() const;
    bool _isHeld() const { return _state != State::Playing && _fadeDone >= _fadeFrames; }
    size_t _decode(std::span<float> stereo);
    bool _seekToStart();

    Clip _clip;
    bool _loops;
    bool _damaged = false;
    int64_t _position = 0;
    std::unique_ptr<OggOpusFile, CloseDecoder> _decoder;

    State _state = State::Playing;
    float _fadeFrom = 0;
    int64_t _fadeFrames;
    int64_t _fadeDone = 0;
    Curve _curve = Curve::Linear;
    Gains _lastGains{};
};

}  // namespace sound
