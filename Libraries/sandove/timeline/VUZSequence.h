#pragma once

#include "sandove/timeline/VUZSequenceProperty.h"

namespace sandove {

/// A named timeline of a scene. It holds the channels, each null when it has no keyframes; the player holds the nodes'
/// tracks, under the timeline's id.
class VUZSequence : public engine::Ref {
public:
    /// The id of no timeline.
    static constexpr int kNone = -1;
    /// The longest that a timeline may last, in seconds, and the latest time of a keyframe: ten minutes, far longer
    /// than a screen plays one, and short of what would keep a player waiting for its end for good.
    static constexpr float kLongestDuration = 600;

    float getDuration() const { return _duration; }
    void setDuration(float seconds) { _duration = seconds; }
    const std::string& getName() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int getSequenceId() const { return _id; }
    void setSequenceId(int id) { _id = id; }
    /// The timeline that starts when this one ends. One that names itself loops.
    int getChainedSequenceId() const { return _chainedId; }
    void setChainedSequenceId(int id) { _chainedId = id; }

    /// Values: [selector name, target type].
    VUZSequenceProperty* getCallbackChannel() const { return _callbacks; }
    void setCallbackChannel(VUZSequenceProperty* channel) { _callbacks = channel; }
    /// Values: [file, pitch, pan, gain].
    VUZSequenceProperty* getSoundChannel() const { return _sounds; }
    void setSoundChannel(VUZSequenceProperty* channel) { _sounds = channel; }
    /// Values: [bank, event, force, list of [parameter, value], volume].
    VUZSequenceProperty* getWiseChannel() const { return _soundEvents; }
    void setWiseChannel(VUZSequenceProperty* channel) { _soundEvents = channel; }
    /// Values: the two numbers of a single vibration.
    VUZSequenceProperty* getShakeChannel() const { return _vibrations; }
    void setShakeChannel(VUZSequenceProperty* channel) { _vibrations = channel; }
    /// Values: a vibration pattern.
    VUZSequenceProperty* getShake2Channel() const { return _vibrationPatterns; }
    void setShake2Channel(VUZSequenceProperty* channel) { _vibrationPatterns = channel; }

private:
    float _duration = 0;
    std::string _name;
    int _id = 0;
    int _chainedId = 0;
    engine::RefPtr<VUZSequenceProperty> _callbacks, _sounds, _soundEvents, _vibrations, _vibrationPatterns;
};

}  // namespace sandove
