#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sound/Types.h"

namespace sound {

/// An Ogg Opus stream inside a bank, and the stretch of it that is played.
struct Clip {
    std::string_view bytes;
    int64_t firstFrame = 0;
    int64_t frames = 0;
};

/// What posting an event does: first the actions, then one of its clips, if it has any.
struct Event {
    enum class Choice { Random, Run, Switch, State };

    std::vector<Id> stops;
    int fadeOutMs = 0;
    /// Events whose run starts again from its first clip.
    std::vector<Id> rewinds;
    std::optional<Bus> mutes, unmutes;

    std::vector<Clip> clips;
    Choice choice = Choice::Random;
    /// For Switch and State: the group, and its value for each clip. The first clip serves any other value.
    Id group = 0;
    std::vector<Id> cases;
    /// For Run: the pause that starts it again, or 0 for none.
    int runGapMs = 0;
    Bus bus = Bus::Effects;
    bool loops = false;
    int fadeInMs = 0;
    /// Posts beyond this many sounding instances make no sound; 0 is no limit.
    int limit = 0;
};

/// A ".bnk" file, whose layout Docs/sound.md gives. Immutable; its clips point into it.
class Bank {
public:
    /// Null when the bytes are no whole bank.
    static std::shared_ptr<const Bank> parse(std::string bytes);

    const Event* find(Id event) const;

private:
    std::string _bytes;
    std::unordered_map<Id, Event> _events;
};

}  // namespace sound
