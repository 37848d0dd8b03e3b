/*
 * Parses a sound bank held in one string: a signature line, one line of JSON describing the
 * events, then the clip data. The clips are views into that string, which the bank owns, so they
 * are valid only as long as the bank. A single bad clip makes parse refuse the whole bank.
 */
#include "sound/Bank.h"

#include <algorithm>

#include "base/Json.h"

namespace sound {
namespace {

constexpr std::string_view kSignature = "bubble sound bank 1\n";
// One hour, in sample frames.
constexpr int64_t kLongestClip = int64_t{kSampleRate} * 3600;

std::vector<Id> readIds(const base::Json& names) {
    std::vector<Id> ids;
    for (const base::Json& name : names.asArray()) ids.push_back(idOf(name.asString()));
    return ids;
}

std::optional<Bus> readBus(const base::Json& name) {
    // No string means no bus; any string other than "music" means Effects.
    if (!name.isString()) return std::nullopt;
    return name.asString() == "music" ? Bus::Music : Bus::Effects;
}

std::optional<Clip> readClip(const base::Json& json, std::string_view data) {
    // A negative number turns into a huge one in this cast and fails the range check below.
    const auto offset = static_cast<size_t>(json["offset"].asInt64());
    const auto size = static_cast<size_t>(json["size"].asInt64());
    // Subtracting avoids the overflow that offset + size could have. With 100 bytes of data,
    // offset 90 and size 20 are refused, since 20 is more than the 10 left.
    if (offset > data.size() || size > data.size() - offset) return std::nullopt;
    const Clip clip{data.substr(offset, size), json["first"].asInt64(), json["frames"].asInt64()};
    if (clip.firstFrame < 0 || clip.frames <= 0 || std::max(clip.firstFrame, clip.frames) > kLongestClip) {
        return std::nullopt;
    }
    return clip;
}

std::optional<Event> readEvent(const base::Json& json, std::string_view data) {
    Event event;
    event.stops = readIds(json["stop"]);
    event.fadeOutMs = json["fadeOutMs"].asInt();
    event.rewinds = readIds(json["rewind"]);
    event.mutes = readBus(json["mute"]);
    event.unmutes = readBus(json["unmute"]);
    for (const base::Json& entry : json["clips"].asArray()) {
        const std::optional<Clip> clip = readClip(entry, data);
        if (!clip) return std::nullopt;
        event.clips.push_back(*clip);
        // Pushed together with the clip, so cases[i] belongs to clips[i].
        event.cases.push_back(idOf(entry["case"].asString()));
    }
    if (json.has("runGapMs")) event.choice = Event::Choice::Run;
    // Later keys win: "switch" replaces a run, and "state" replaces both the choice and the group
    // of "switch".
    for (const auto& [key, choice] : {std::pair{"switch", Event::Choice::Switch}, {"state", Event::Choice::State}}) {
        if (!json.has(key)) continue;
        event.choice = choice;
        event.group = idOf(json[key].asString());
    }
    event.runGapMs = json["runGapMs"].asInt();
    event.bus = readBus(json["bus"]).value_or(Bus::Effects);
    event.loops = json["loop"].asBool();
    event.fadeInMs = json["fadeInMs"].asInt();
    event.limit = json["limit"].asInt();
    return event;
}

}  // namespace

std::shared_ptr<const Bank> Bank::parse(std::string bytes) {
    const auto bank = std::make_shared<Bank>();
    // The bytes move into the bank before any view is taken, as the views must point at their
    // final place.
    bank->_bytes = std::move(bytes);
    std::string_view rest = bank->_bytes;
    if (!rest.starts_with(kSignature)) return nullptr;
    rest.remove_prefix(kSignature.size());
    const size_t lineEnd = rest.find('\n');
    if (lineEnd == std::string_view::npos) return nullptr;
    const base::Json events = base::Json::parse(rest.substr(0, lineEnd));
    if (!events.isObject()) return nullptr;
    for (const auto& [name, json] : events.asObject()) {
        // Clip offsets count from the byte after the JSON line's newline.
        std::optional<Event> event = readEvent(json, rest.substr(lineEnd + 1));
        if (!event) return nullptr;
        // If two names give the same id, the event met first stays.
        bank->_events.emplace(idOf(name), std::move(*event));
    }
    return bank;
}

const Event* Bank::find(Id event) const {
    const auto found = _events.find(event);
    return found == _events.end() ? nullptr : &found->second;
}

}  // namespace sound
