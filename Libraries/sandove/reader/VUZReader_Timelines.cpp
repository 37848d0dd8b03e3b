#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "sandove/format/SandoveInfo.pb.h"
#include "sandove/loaders/PropertyParser.h"
#include "sandove/reader/SandoveProtobufCache.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {

using engine::makeRef;
using engine::RefPtr;
using engine::Value;
using engine::ValueVector;
using VUZNodeProperty::PropertyType;

namespace {

/// Files store a volume as its distance from this.
constexpr int kFullVolume = 100;

/// Whether a keyframe at that time can be played: a time that is no finite number, below 0 or beyond the longest
/// timeline would never come, or play the keyframe before its timeline starts.
bool isPlayable(float time) {
    return time >= 0 && time <= VUZSequence::kLongestDuration;  // false for NaN too
}

/// Null for no records. A record at a time that cannot be played is played at the timeline's start, for a time below
/// 0, or at its end, as a callback, sound or vibration meant for a moment that never comes would be lost, and a screen
/// may wait for the callback; `scene` names the file in the line that says so.
template <typename Records, typename ValueOf>
RefPtr<VUZSequenceProperty> readChannel(const Records& records, const VUZSequence& sequence, const std::string& scene,
                                        ValueOf valueOf) {
    if (records.empty()) return nullptr;
    auto channel = makeRef<VUZSequenceProperty>();
    Keyframes& keys = channel->getKeyframes();
    bool moved = false;
    for (const auto& record : records) {
        float time = record.time();
        if (!isPlayable(time)) {
            time = time < 0 ? 0 : sequence.getDuration();
            moved = true;
            base::logWarning(
                "The scene {} has in its timeline {} a keyframe at {} s, which no timeline reaches; it is "
                "played at {} s",
                scene, sequence.getName(), record.time(), time);
        }
        keys.push_back(makeRef<VUZKeyframe>(time, valueOf(record)));
    }
    // A channel plays its keyframes one after another, so one moved takes its place among the others by its time.
    if (moved) std::ranges::stable_sort(keys, {}, &VUZKeyframe::getTime);
    return channel;
}

/// The time of the last keyframe that can be played of the timeline of that record and id, in its channels and in the
/// tracks of the scene's nodes; 0 for none.
float lastKeyframeTime(const SandoveInfo::VuzFile& file, const SandoveInfo::Sequences& record) {
    float last = 0;
    const auto take = [&last](const auto& keys) {
        for (const auto& key : keys) {
            if (isPlayable(key.time())) last = std::max(last, key.time());
        }
    };
    take(record.callbackkeyframes());
    take(record.soundkeyframes());
    take(record.wisekeyframes());
    take(record.shakekeyframes());
    take(record.shake2keyframes());
    // The nodes are walked with a list rather than by recursion, as deep as the file nests them.
    std::vector<const SandoveInfo::Node*> pending{&file.root()};
    while (!pending.empty()) {
        const SandoveInfo::Node& node = *pending.back();
        pending.pop_back();
        for (const auto& timeline : node.animatedproperties()) {
            if (timeline.sequenceid() != record.sequenceid()) continue;
            for (const auto& track : timeline.properties()) take(track.keyframes());
        }
        for (const auto& child : node.children()) pending.push_back(&child);
    }
    return last;
}

ValueVector wiseValueOf(const SandoveInfo::WiseKeyframe& key) {
    ValueVector parameters;
    for (const auto& parameter : key.params()) parameters.emplace_back(ValueVector{parameter.key(), parameter.value()});
    // An offset so large that the full volume added to it would pass the largest int stops where the sum is that int,
    // rather than overflow; no sound is that loud, and the sound engine bounds what it plays.
    const int volume = std::min(key.volume_offset(), std::numeric_limits<int>::max() - kFullVolume) + kFullVolume;
    return {key.bnk_file_name(), key.event_name(), key.force(), std::move(parameters), volume};
}

/// The rate that leaves the progress as it is.
constexpr float kStraightRate = 1;
/// Files leave an elastic period out as 0, which stands for the usual one.
constexpr float kPeriodLeftOut = 0;
/// An elastic curve turns by up to a whole turn over each period: a period so short that a turn over it is beyond a
/// float makes the curve NaN.
constexpr float kWholeTurn = 2 * std::numbers::pi_v<float>;
/// The timing curve that leaves the progress as it is.
constexpr VUZKeyframe::EasingOptions kStraightCurve = {0, 0, 1, 1};
/// The largest progress value of a timing curve's control points, either way. The curve's progress runs up to three
/// quarters of the larger past its ends, and a change between two numbers of the largest that a scene may give, 1e37
/// either way, stays finite for a progress of up to 17 in magnitude.
constexpr float kMostControlProgress = 10;

/// The easing's options as the file gives them, or, where they cannot ease, what stands in for them, and `why` then
/// says what: a negative rate raises a progress of 0 to an infinite power, a rate, period or control value that is no
/// finite number, or a period too short to turn over, makes the progress NaN, a control time outside 0 to 1 turns
/// the curve back in time, and a control progress beyond `kMostControlProgress` takes the progress so far past the
/// keyframes that the property passes a float's end. Any of them would leave the node's property NaN or infinite.
VUZKeyframe::EasingOptions easingOptionsOf(VUZKeyframe::EasingType type, const SandoveInfo::EasingOpt& options,
                                           std::string& why) {
    using enum VUZKeyframe::EasingType;
    if (type >= RateIn && type <= RateInOut) {
        const float rate = options.easing1fopt().param();
        if (std::isfinite(rate) && rate >= 0) return {rate};
        why = fmt::format("an easing rate of {}, eased at rate {}", rate, kStraightRate);
        return {kStraightRate};
    }
    if (type >= ElasticIn && type <= ElasticInOut) {
        const float period = options.easing1fopt().param();
        if (std::isfinite(period) && (period == kPeriodLeftOut || std::isfinite(kWholeTurn / period))) return {period};
        why = fmt::format("an elastic period of {}, eased with the usual one", period);
        return {kPeriodLeftOut};
    }
    if (type != Bezier) return {};
    const auto& curve = options.easing4fopt();
    const VUZKeyframe::EasingOptions given = {curve.x1(), curve.y1(), curve.x2(), curve.y2()};
    if (!std::ranges::all_of(given, [](float v) { return std::isfinite(v); })) {
        why = fmt::format("the timing curve {}, eased straight", fmt::join(given, ", "));
        return kStraightCurve;
    }
    VUZKeyframe::EasingOptions bounded = given;
    for (const size_t time : {0u, 2u}) bounded[time] = std::clamp(given[time], 0.0f, 1.0f);
    std::vector<std::string> cuts;
    if (bounded != given) cuts.emplace_back("its times cut into 0 to 1");
    for (const size_t progress : {1u, 3u})
        bounded[progress] = std::clamp(given[progress], -kMostControlProgress, kMostControlProgress);
    if (bounded[1] != given[1] || bounded[3] != given[3])
        cuts.push_back(fmt::format("its progress cut into {} to {}", -kMostControlProgress, kMostControlProgress));
    if (!cuts.empty()) why = fmt::format("the timing curve {}, {}", fmt::join(given, ", "), fmt::join(cuts, " and "));
    return bounded;
}

}  // namespace

void VUZReader::readSequences() {
    for (const SandoveInfo::Sequences& record : _file->sequences()) {
        auto sequence = makeRef<VUZSequence>();
        sequence->setName(readCachedString(record.name()));
        // A screen may wait for its timeline to end, behind a blocker: a duration that no timeline can last (no finite
        // number, below 0 or beyond the longest) lasts until the timeline's last keyframe.
        float duration = record.duration();
        if (!isPlayable(duration)) {
            duration = lastKeyframeTime(*_file, record);
            base::logWarning(
                "The scene {} gives its timeline {} a duration of {} s, which no timeline can last; it "
                "lasts until its last keyframe, {} s",
                _player->getVUZFileName(), sequence->getName(), record.duration(), duration);
        }
        sequence->setDuration(duration);
        sequence->setSequenceId(record.sequenceid());
        sequence->setChainedSequenceId(record.chainedsequenceid());
        readChannels(record, *sequence);
        _player->getSequences().push_back(std::move(sequence));
    }
    _player->setAutoPlaySequenceId(_file->autoplaysequenceid());
}

void VUZReader::readChannels(const SandoveInfo::Sequences& record, VUZSequence& sequence) const {
    const std::string& scene = _player->getVUZFileName();
    sequence.setCallbackChannel(readChannel(record.callbackkeyframes(), sequence, scene, [this](const auto& key) {
        return ValueVector{readCachedString(key.selectorname()), key.targettype()};
    }));
    sequence.setSoundChannel(readChannel(record.soundkeyframes(), sequence, scene, [this](const auto& key) {
        return ValueVector{readCachedString(key.soundfile()), key.pitch(), key.pan(), key.gain()};
    }));
    sequence.setWiseChannel(readChannel(record.wisekeyframes(), sequence, scene, wiseValueOf));
    sequence.setShakeChannel(readChannel(record.shakekeyframes(), sequence, scene, [](const auto& key) {
        return ValueVector{key.vibrateparam1(), key.vibrateparam2()};
    }));
    sequence.setShake2Channel(readChannel(record.shake2keyframes(), sequence, scene, [this](const auto& key) {
        return readCachedString(key.vibrationsequence());
    }));
}

void VUZReader::readAnimatedProperties(engine::Node* node, const SandoveInfo::Node& record) {
    _animatedNames.clear();
    VUZAnimationManager::TracksBySequence timelines;
    for (const SandoveInfo::SequencePropertyMap& timeline : record.animatedproperties()) {
        VUZAnimationManager::Tracks tracks;
        for (const SandoveInfo::SequenceProperty& trackRecord : timeline.properties()) {
            const std::string& name = readCachedString(trackRecord.name());
            // The player names only the property when it meets the track; this is where it says which node.
            if (!_player->canAnimate(name)) {
                base::logWarning("No timeline can drive the property {} of {}", name, whereIs(record));
            }
            tracks[name] = readTrack(trackRecord);
            _animatedNames.insert(name);
        }
        timelines[timeline.sequenceid()] = std::move(tracks);
    }
    if (!timelines.empty()) _player->addNode(node, std::move(timelines));
}

RefPtr<VUZSequenceProperty> VUZReader::readTrack(const SandoveInfo::SequenceProperty& record) {
    const auto type = static_cast<PropertyType>(record.type());
    // The frames of a sprite-frame track are looked up, and may be swapped later, for each copy of the scene.
    auto* shared =
        type == PropertyType::SpriteFrame ? nullptr : SandoveProtobufCache::getInstance()->sharedTracksOf(_file);
    if (shared) {
        if (const auto found = shared->find(&record); found != shared->end()) return found->second;
    }
    auto track = makeRef<VUZSequenceProperty>(readCachedString(record.name()), type);
    track->getKeyframes().reserve(record.keyframes_size());
    for (const SandoveInfo::Keyframe& key : record.keyframes()) {
        // A keyframe that moves the node to a number no node can take, or along a path through one, is left out, as
        // such a number is where a node is read: the track plays from its other keyframes. The value is checked as the
        // track will hold it, which for a position is a point of its own and not the stored position, and as the
        // property of the track's name will read it, whichever type it was stored as.
        Value value = VUZNodePropertyHelper::assignProtobufToValue(*this, type, key.value(), false);
        const auto used = VUZNodePropertyHelper::numbersOf(track->getName(), value);
        std::vector<float> path;
        for (const SandoveInfo::Vec2& point : key.equalpoints()) path.insert(path.end(), {point.x(), point.y()});
        std::optional<std::string> refused;
        if (!isPlayable(key.time())) {
            refused = "a time that no timeline reaches";
        } else if (refusalOfNumbers(PropertyType::Position, path)) {
            refused = "a path point that is no finite number or beyond any screen";
        } else {
            refused = refusalOfNumbers(used.boundedAs, used.numbers, track->getName());
        }
        if (refused) {
            base::logWarning(
                "The scene {} has at {} s a keyframe of {} that gives {}, which no node can take; it is "
                "left out",
                _player->getVUZFileName(), key.time(), track->getName(), *refused);
            continue;
        }
        track->getKeyframes().push_back(readKeyframe(type, key, std::move(value)));
    }
    if (shared) shared->emplace(&record, track);
    return track;
}

RefPtr<VUZKeyframe> VUZReader::readKeyframe(PropertyType type, const SandoveInfo::Keyframe& record, Value value) {
    auto keyframe = makeRef<VUZKeyframe>(record.time(), std::move(value));

    auto easing = static_cast<VUZKeyframe::EasingType>(record.easing().type());
    if (record.easing().type() < 0 || easing > VUZKeyframe::EasingType::Bezier) {
        base::logWarning("The scene {} has at {} s an unknown easing type {}, eased straight",
                         _player->getVUZFileName(), record.time(), record.easing().type());
        easing = VUZKeyframe::EasingType::Linear;
    }
    keyframe->setEasingType(easing);
    std::string why;
    keyframe->setEasingOpt(easingOptionsOf(easing, record.easing().opt(), why));
    if (!why.empty()) {
        base::logWarning("The scene {} has at {} s {}", _player->getVUZFileName(), record.time(), why);
    }

    std::vector<engine::Vec2> points;
    for (const SandoveInfo::Vec2& point : record.equalpoints()) points.emplace_back(point.x(), point.y());
    keyframe->setEqualPoints(std::move(points));

    if (type == PropertyType::SpriteFrame) {
        const SandoveInfo::SpriteFrame& frame = record.value().spriteframe();
        keyframe->setObject(
            resolveFrame(readCachedString(frame.framename()), readCachedString(frame.sheetname()), FrameUse::Keyframe));
        if (_batchMode) _player->addDisplayFrameKeykframe(keyframe);
    }
    return keyframe;
}

}  // namespace sandove
