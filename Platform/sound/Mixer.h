#pragma once

#include <functional>
#include <list>
#include <map>
#include <random>
#include <set>

#include "sound/Voice.h"

namespace sound {

using EndCallback = std::function<void(const EndReport&)>;

/// Something that sounds come from, or that hears them.
struct GameObject {
    std::string name;
    /// Empty means the default listener.
    std::set<ObjectId> listeners;
    float volume = 1;
    /// 0 is left and 1 is right.
    float pan = 0.5f;
    Transform transform;
    std::map<Id, Id> switches;
};

/// Carries out events and sums their voices. It knows neither files, threads nor the sound card.
class Mixer {
public:
    struct Instance {
        EndReport report;
        EndCallback onEnd;
        std::shared_ptr<const Bank> bank;
        Bus bus = Bus::Effects;
        std::optional<Voice> voice;
        /// In place of its object's.
        std::optional<float> pan;
        /// Unheard until the next commit, so that what is set right after the post holds from the first sample.
        bool isCommitted = false;
    };

    explicit Mixer(size_t maxVoices) : _maxVoices(maxVoices) {}

    std::unordered_map<ObjectId, GameObject> objects;
    std::map<Id, Id> states;
    ObjectId defaultListener = 1;

    /// The bank must hold the event, and the object must be registered.
    void post(const std::shared_ptr<const Bank>& bank, EndReport identity, EndCallback onEnd);
    /// Those that have a voice.
    std::list<Instance>& sounding() { return _sounding; }
    /// Lets the new instances sound, and hands over those that have ended.
    std::list<Instance> commit();
    void mix(std::span<float> stereo);
    void skip(int64_t frames);

private:
    /// Which clip an event played last, and when.
    struct LastPlay {
        size_t clip;
        int64_t ms;
    };

    void _act(const Event& event);
    bool _hasRoomFor(const Event& event, Id id) const;
    size_t _choose(const Event& event, const EndReport& identity);
    Gains _gainsOf(const Instance& instance) const;

    size_t _maxVoices;
    std::list<Instance> _sounding;
    std::list<Instance> _ended;
    std::set<Bus> _muted;
    std::unordered_map<Id, LastPlay> _lastPlays;
    /// Its own, so that sound never changes the game's chances.
    std::minstd_rand _random{std::random_device{}()};
};

}  // namespace sound
