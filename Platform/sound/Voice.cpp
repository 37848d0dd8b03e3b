/*
 * Decodes one Opus clip block by block and adds it to the output under a fade. Stopping, pausing
 * and resuming set a new fade through `_fadeTo`; `mix` then moves both the fade and the place in
 * the clip on by the frames it decoded. A voice whose fade-out is complete is held: a paused one
 * can resume, while a stopped one has ended.
 */
#include "sound/Voice.h"

#include <opusfile.h>

#include <algorithm>
#include <cmath>

namespace sound {

void Voice::CloseDecoder::operator()(OggOpusFile* decoder) const {
    op_free(decoder);
}

Voice::Voice(const Clip& clip, bool loops, int fadeInMs)
    : _clip(clip), _loops(loops), _fadeFrames(framesOfMs(fadeInMs)) {}

void Voice::stop(Fade fade) {
    // A paused voice is silent already, so it needs no fade. A stop under way yields only to one
    // that ends sooner: with 500 ms left, 1000 ms is ignored and 100 ms takes over.
    if (_isHeld()) fade.ms = 0;
    if (!isStopping() || framesOfMs(fade.ms) < _fadeFrames - _fadeDone) _fadeTo(State::Stopping, fade);
}

void Voice::pause(Fade fade) {
    if (_state == State::Playing) _fadeTo(State::Pausing, fade);
}

void Voice::resume(Fade fade) {
    if (_state == State::Pausing) _fadeTo(State::Playing, fade);
}

bool Voice::hasEnded() const {
    return _damaged || (isStopping() && _isHeld()) || (!_loops && _position >= _clip.frames);
}

void Voice::_fadeTo(State state, Fade fade) {
    const bool isAudible = _lastGains != Gains{};
    // Must be read before the state and the counters change, so that the new fade starts at the
    // level reached so far.
    _fadeFrom = _level();
    _state = state;
    // What is being heard needs one more block to glide to silence.
    _fadeFrames = std::max<int64_t>(framesOfMs(fade.ms), isAudible);
    _fadeDone = 0;
    _curve = fade.curve;
}

float Voice::_level() const {
    const float target = _state == State::Playing ? 1 : 0;
    if (_fadeDone >= _fadeFrames) return target;
    // The exponent runs from 1/3 through 1 to 3. Halfway through a fade from 0 to 1, Earliest is
    // at about 0.79, Linear at 0.5 and Latest at 0.125.
    const float bend = std::clamp(static_cast<float>(_curve) / static_cast<float>(Curve::Linear) - 1, -1.f, 1.f);
    const float progress = static_cast<float>(_fadeDone) / static_cast<float>(_fadeFrames);
    return std::lerp(_fadeFrom, target, std::pow(progress, std::pow(3.f, bend)));
}

void Voice::skip(int64_t frames) {
    if (_isHeld()) return;
    _fadeDone += frames;
    _position += frames;
}

void Voice::mix(std::span<float> stereo, Gains gains) {
    if (_isHeld() || hasEnded()) return;
    // The first block starts at its own gains, as a glide up from silence would soften the clip's
    // attack.
    if (!_decoder) _lastGains = {gains[0] * _level(), gains[1] * _level()};
    std::array<float, kBlockFrames * 2> block;
    const size_t frames = _decode(std::span(block).first(stereo.size()));
    _fadeDone += static_cast<int64_t>(frames);
    for (size_t side = 0; side < 2; ++side) {
        // The fade has moved on by now, so this is the level for the block's last frame, and the
        // steps below lead up to it.
        const float target = gains[side] * _level();
        float gain = std::exchange(_lastGains[side], target);
        const float step = (target - gain) / static_cast<float>(std::max<size_t>(frames, 1));
        for (size_t i = side; i < frames * 2; i += 2) stereo[i] += block[i] * (gain += step);
    }
}

bool Voice::_seekToStart() {
    _position = 0;
    if (!_decoder) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(_clip.bytes.data());
        _decoder.reset(op_open_memory(bytes, _clip.bytes.size(), nullptr));
        if (!_decoder || _clip.firstFrame == 0) return _decoder != nullptr;
    }
    return op_pcm_seek(_decoder.get(), _clip.firstFrame) == 0;
}

size_t Voice::_decode(std::span<float> stereo) {
    size_t done = 0;
    while (done < stereo.size() && !hasEnded()) {
        int frames = 0;
        if ((_decoder && _position < _clip.frames) || _seekToStart()) {
            // Reads no further than the clip's end. A loop with 100 frames left fills a block of
            // 256 with those, then seeks back and reads 156 more.
            const size_t wanted = std::min(stereo.size() - done, static_cast<size_t>(_clip.frames - _position) * 2);
            frames = op_read_float_stereo(_decoder.get(), &stereo[done], static_cast<int>(wanted));
        }
        // A read may return fewer frames than wanted, hence the loop. None at all before the
        // clip's end counts as damage, which ends the voice instead of trying forever.
        _damaged = frames <= 0;
        if (_damaged) break;
        _position += frames;
        done += static_cast<size_t>(frames) * 2;
    }
    return done / 2;
}

}  // namespace sound
