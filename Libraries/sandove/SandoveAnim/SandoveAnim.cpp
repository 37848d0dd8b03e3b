#include "sandove/SandoveAnim/SandoveAnim.h"

#include "base/Files.h"
#include "base/Log.h"
#include "engine/actions/Actions.h"
#include "sandove/actions/BezierEqualPointsAction.h"
#include "sandove/reader/SceneError.h"
#include "sandove/reader/VUZReader.h"
#include "sandove/timeline/KeyframeSteps.h"

namespace sandove {

using engine::ActionInterval;
using engine::Vec2;

namespace {

constexpr float kSameTime = 0.000001f;

/// The ends of a path's segments are whole points.
Vec2 pointOf(const VUZKeyframe& key) {
    return glm::trunc(pairOf(key.getValue()));
}

engine::RefPtr<VUZKeyframe> linearKey(float time, const engine::Value& value) {
    return engine::makeRef<VUZKeyframe>(time, value, VUZKeyframe::EasingType::Linear);
}

}  // namespace

SandoveAnim* SandoveAnim::createFromAnimFile(const std::string& fileName) {
    auto* animation = engine::autoreleased(new SandoveAnim);
    animation->load(std::string(base::withoutExtension(fileName)) + ".vuzanim");
    return animation;
}

void SandoveAnim::load(const std::string& path) {
    const auto expect = [&](bool holds, std::string_view what) {
        if (!holds) base::logError("The animation file '{}' must have {}", path, what);
        return holds;
    };
    VUZReader reader(NodeLoaderLibrary::getInstance());
    engine::Node* root = nullptr;
    // A file that the reader gives up on (a property of a type it does not know) gives an animation that does nothing,
    // as a file with no root does, rather than end the caller's play.
    try {
        root = reader.readNodeGraphFromFile(path);
    } catch (const SceneError& error) {
        base::logError("The animation file '{}' cannot be read: {}", path, error.what());
        return;
    }
    if (!expect(root, "a root node")) return;
    _loaded = true;
    // The scene is never shown, so an autoplay timeline would hold on to it.
    root->cleanup();

    VUZAnimationManager& player = *reader.getAnimationManager();
    const std::vector<engine::Node*> nodes = player.getAnimatedNodes();
    expect(player.getSequences().size() == 1, "one timeline");
    expect(nodes.size() == 1, "one animated node");
    if (!player.getSequences().empty()) duration = player.getSequences().front()->getDuration();
    if (nodes.empty()) return;

    const auto& timelines = player.getTracks(nodes.front());
    expect(timelines.size() == 1, "tracks in one timeline");
    for (const auto& [property, track] : timelines.begin()->second) {
        if (property == "displayFrame" || track->getKeyframes().empty()) continue;
        addChannel(property, track->getKeyframes(), player.getBaseValue(nodes.front(), property));
    }

    const auto position = _channels.find("position");
    if (!expect(position != _channels.end(), "a position track")) return;
    startPoint = pointOf(*position->second.front());
    endPoint = pointOf(*position->second.back());
}

void SandoveAnim::addChannel(const std::string& property, const Keyframes& keys, const engine::Value& baseValue) {
    Keyframes& channel = _channels[property] = keys;
    // The step from this extra keyframe takes no time, and puts the node into its first pose.
    if (keys.front()->getTime() < kSameTime) channel.insert(channel.begin(), linearKey(0, baseValue));
    if (std::abs(keys.back()->getTime() - duration) > kSameTime) {
        channel.push_back(linearKey(duration, keys.back()->getValue()));
    }
}

ActionInterval* SandoveAnim::getAction(bool rotate) const {
    const VUZAnimationManager factory;
    engine::ActionList sequences;
    for (const auto& channel : _channels) {
        engine::ActionList steps;
        // Only the path is refitted, in whole points. Every other channel plays its values as drawn, the scale with
        // its fractions: cut to whole numbers, a scale of 0.8 would hide the node and one of 1.5 would stay at 1.
        appendEasedSteps(steps, channel.second, [&](const VUZKeyframe& from, const VUZKeyframe& to) {
            return channel.first == "position" ? positionStep(channel.second, from, to, rotate)
                                               : factory.getAction(&from, to, channel.first, nullptr);
        });
        sequences.push_back(engine::Sequence::create(steps));
    }
    return engine::Spawn::create(sequences);
}

ActionInterval* SandoveAnim::positionStep(const Keyframes& path, const VUZKeyframe& from, const VUZKeyframe& to,
                                          bool rotate) const {
    const float seconds = to.getTime() - from.getTime();
    if (&from == path.front()) return engine::MoveTo::create(seconds, startPoint);
    if (from.getEqualPoints().empty()) return engine::MoveTo::create(seconds, _getControlPoint(path, pointOf(to)));

    std::vector<Vec2> points = from.getEqualPoints();
    for (Vec2& point : points) point = _getControlPoint(path, point);
    return BezierEqualPointsAction::create(seconds, std::move(points), rotate);
}

Vec2 SandoveAnim::_getControlPoint(const Keyframes& path, Vec2 point) const {
    const Vec2 origin = pointOf(*path.front());
    const Vec2 drawn = pointOf(*path.back()) - origin;
    if (drawn == Vec2(0)) return startPoint;
    const Vec2 wanted = endPoint - startPoint;
    const Vec2 scaled = (point - origin) * (glm::length(wanted) / glm::length(drawn));
    return startPoint + engine::rotated(scaled, engine::angleOf(wanted) - engine::angleOf(drawn));
}

}  // namespace sandove
