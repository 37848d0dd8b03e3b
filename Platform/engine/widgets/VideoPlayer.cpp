#include "engine/widgets/VideoPlayer.h"

namespace engine {

VideoPlayer* VideoPlayer::create() {
    return engine::create<VideoPlayer>();
}

void VideoPlayer::setFileName(const std::string& fileName) {
    stop();
    _fileName = fileName;
}

void VideoPlayer::play() {
    if (!_fileName.empty()) enter(EventType::Playing);
}

void VideoPlayer::pause() {
    if (isPlaying()) enter(EventType::Paused);
}

void VideoPlayer::stop() {
    _startTime = 0;
    enter(EventType::Stopped);
}

void VideoPlayer::enter(EventType state) {
    if (std::exchange(_state, state) == state) return;
    if (const Listener listener = _listener) listener(this, state);
}

}  // namespace engine
