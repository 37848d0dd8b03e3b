#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

/// The place and the transport state of a video. The engine has no video decoder: the node draws nothing, and a
/// platform that can show videos follows it through its listener.
class VideoPlayer : public Node {
public:
    enum class EventType { Playing, Paused, Stopped };
    using Listener = std::function<void(Ref* sender, EventType event)>;

    static VideoPlayer* create();

    /// Stops the video that was playing.
    void setFileName(const std::string& fileName);
    const std::string& getFileName() const { return _fileName; }
    void setKeepAspectRatioEnabled(bool keep) { _keepsAspectRatio = keep; }
    void setFullScreenEnabled(bool fullScreen) { _fullScreen = fullScreen; }
    void setAutoPlay(bool autoPlay) { _autoPlay = autoPlay; }
    bool isAutoPlay() const { return _autoPlay; }
    void setLooping(bool looping) { _looping = looping; }

    /// Does nothing without a file name.
    void play();
    void pause();
    void stop();
    void seekTo(float seconds) { _startTime = seconds; }
    /// Where playback is to start: the last seek since the video was stopped.
    float getStartTime() const { return _startTime; }
    bool isPlaying() const { return _state == EventType::Playing; }

    /// Replaces the listener.
    void addEventListener(Listener listener) { _listener = std::move(listener); }

private:
    void enter(EventType state);

    std::string _fileName;
    Listener _listener;
    EventType _state = EventType::Stopped;
    float _startTime = 0;
    bool _keepsAspectRatio = false;
    bool _fullScreen = false;
    bool _autoPlay = false;
    bool _looping = false;
};

}  // namespace engine
