#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vuzprotocol {

/// A game parameter to set for one audio event. Only the name and the value have an effect; the rest is what the scene
/// editor knows about the parameter, carried along.
struct AudioParam {
    std::string name;
    float value = 0;
    float minValue = 0;
    float maxValue = 0;
    std::string id;
    std::string path;
    std::string description;
};

/// What plays the sounds. This base plays none.
class VuzAudioImpl {
public:
    virtual ~VuzAudioImpl() = default;

    virtual void playAudio(const std::string& /*name*/) {}
    virtual void playAudio(const std::string& /*bank*/, const std::string& /*event*/) {}
    virtual void playAudio(const std::string& /*bank*/, const std::string& /*event*/, bool /*force*/,
                           const std::vector<AudioParam>& /*params*/) {}
    virtual void setEventVolume(const std::string& /*bank*/, const std::string& /*event*/, int /*volume*/) {}
};

/// How timelines, trees and buttons play sounds without knowing the sound engine. Main thread only.
class VuzAudio {
public:
    static VuzAudio* getInstance();

    void setAudioImpl(const std::shared_ptr<VuzAudioImpl>& impl) { _impl = impl; }

    void playAudio(const std::string& name);
    void playAudio(const std::string& bank, const std::string& event);
    void playAudio(const std::string& bank, const std::string& event, bool force,
                   const std::vector<AudioParam>& params);
    void setEventVolume(const std::string& bank, const std::string& event, int volume);

private:
    std::shared_ptr<VuzAudioImpl> _impl = std::make_shared<VuzAudioImpl>();
};

}  // namespace vuzprotocol
