#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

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

/// Null for no records.
template <typename Records, typename ValueOf>
RefPtr<VUZSequenceProperty> readChannel(const Records& records, ValueOf valueOf) {
    if (records.empty()) return nullptr;
    auto channel = makeRef<VUZSequenceProperty>();
    for (const auto& record : records) {
        channel->getKeyframes().push_back(makeRef<VUZKeyframe>(record.time(), valueOf(record)));
    }
    return channel;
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

/// The easing's options as the file gives them, or, where they cannot ease, what stands in for them, and `why` then
/// says what: a negative rate raises a progress of 0 to an infinite power, a rate, period or control value that is no
/// finite number, or a period too short to turn over, makes the progress NaN, and a control time outside 0 to 1 turns
/// the curve back in time. Any of them would leave the node's property NaN for good.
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
    if (bounded != given) why = fmt::format("the timing curve {}, its times cut into 0 to 1", fmt::join(given, ", "));
    return bounded;
}

}  // namespace

void VUZReader::readSequences() {
    for (const SandoveInfo::Sequences& record : _file->sequences()) {
        auto sequence = makeRef<VUZSequence>();
        sequence->setDuration(record.duration());
        sequence->setName(readCachedString(record.name()));
        sequence->setSequenceId(record.sequenceid());
        sequence->setChainedSequenceId(record.chainedsequenceid());
        readChannels(record, *sequence);
        _player->getSequences().push_back(std::move(sequence));
    }
    _player->setAutoPlaySequenceId(_file->autoplaysequenceid());
}

void VUZReader::readChannels(const SandoveInfo::Sequences& record, VUZSequence& sequence) const {
    sequence.setCallbackChannel(readChannel(record.callbackkeyframes(), [this](const auto& key) {
        return ValueVector{readCachedString(key.selectorname()), key.targettype()};
    }));
    sequence.setSoundChannel(readChannel(record.soundkeyframes(), [this](const auto& key) {
        return ValueVector{readCachedString(key.soundfile()), key.pitch(), key.pan(), key.gain()};
    }));
    sequence.setWiseChannel(readChannel(record.wisekeyframes(), wiseValueOf));
    sequence.setShakeChannel(readChannel(record.shakekeyframes(), [](const auto& key) {
        return ValueVector{key.vibrateparam1(), key.vibrateparam2()};
    }));
    sequence.setShake2Channel(readChannel(
        record.shake2keyframes(), [this](const auto& key) { return readCachedString(key.vibrationsequence()); }));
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
        // such a number is where a node is read: the track plays from its other keyframes.
        const bool pathIsFinite = std::ranges::all_of(
            key.equalpoints(), [](const SandoveInfo::Vec2& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); });
        if (const auto refused = !std::isfinite(key.time()) ? std::optional<std::string>("no time")
                                 : !pathIsFinite ? std::optional<std::string>("a path point that is no finite number")
                                                 : PropertyParser(*this, nullptr, key.value()).refusal(type)) {
            base::logWarning(
                "The scene {} has at {} s a keyframe of {} that gives {}, which no node can take; it is "
                "left out",
                _player->getVUZFileName(), key.time(), track->getName(), *refused);
            continue;
        }
        track->getKeyframes().push_back(readKeyframe(type, key));
    }
    if (shared) shared->emplace(&record, track);
    return track;
}

RefPtr<VUZKeyframe> VUZReader::readKeyframe(PropertyType type, const SandoveInfo::Keyframe& record) {
    auto keyframe = makeRef<VUZKeyframe>(
        record.time(), VUZNodePropertyHelper::assignProtobufToValue(*this, type, record.value(), false));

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
