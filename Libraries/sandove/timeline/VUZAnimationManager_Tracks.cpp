#include "engine/actions/Actions.h"
#include "sandove/timeline/KeyframeSteps.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "sandove/timeline/VUZNodePropertyHelper.h"

namespace sandove {

using engine::ActionInterval;
using engine::ActionList;
using engine::Node;

namespace {

/// These are set by an instant action, which has to run for the first keyframe too.
bool playsFirstKeyframe(std::string_view property) {
    return property == "animation" || property == "frame" || property == "string" || property == "bakeAnimation";
}

const VUZAnimationManager::Tracks& tracksIn(const VUZAnimationManager::TracksBySequence& timelines, int id) {
    static const VUZAnimationManager::Tracks kNoTracks;
    const auto found = timelines.find(id);
    return found == timelines.end() ? kNoTracks : found->second;
}

}  // namespace

void VUZAnimationManager::resetAllChildrenAnimtion(int id, float tween, bool startTracks) {
    for (const AnimatedNode& entry : _nodes) {
        const engine::RefPtr<Node> node = entry.node.lock();
        if (!node || entry.tracks.empty()) continue;

        node->stopAllActions();
        const Tracks& tracks = tracksIn(entry.tracks, id);
        for (const auto& [property, track] : tracks) {
            setFirstFrame(node, *track, tween);
            if (startTracks) runAction(node, *track, tween);
        }
        for (const auto& [property, value] : entry.baseValues) {
            if (!tracks.contains(property))
                setAnimatedProperty(property, node, value, getObject(node, property), tween);
        }
    }
}

void VUZAnimationManager::setFirstFrame(Node* node, const VUZSequenceProperty& track, float tween) {
    const std::string& property = track.getName();
    if (track.getKeyframes().empty()) {
        setAnimatedProperty(property, node, getBaseValue(node, property), getObject(node, property), tween);
    } else {
        const VUZKeyframe& first = *track.getKeyframes().front();
        setAnimatedProperty(property, node, first.getValue(), first.getObject(), tween);
    }
}

bool VUZAnimationManager::canAnimate(std::string_view property) const {
    return VUZNodePropertyHelper::canAnimate(property);
}

void VUZAnimationManager::setAnimatedProperty(const std::string& property, Node* node, const engine::Value& value,
                                              engine::Ref* object, float tween) {
    if (!(tween > 0)) {
        VUZNodePropertyHelper::setAnimatedProperty(*this, property, node, value, object);
        return;
    }
    auto apply = [player = engine::WeakRef(this), property, value, object = engine::RefPtr(object)](Node* target) {
        if (player) player->setAnimatedProperty(property, target, value, object, 0);
    };
    node->runAction(
        engine::Sequence::create(engine::DelayTime::create(tween), engine::CallFuncN::create(std::move(apply))));
}

void VUZAnimationManager::runAction(Node* node, const VUZSequenceProperty& track, float tween) const {
    const Keyframes& keys = track.getKeyframes();
    const std::string& property = track.getName();
    if (keys.empty() || (keys.size() == 1 && property == "bakeAnimation")) return;

    const VUZKeyframe& first = *keys.front();
    ActionList steps;
    steps.reserve(keys.size() + 1);
    if (const float wait = first.getTime() + tween; wait > 0) steps.push_back(engine::DelayTime::create(wait));
    if (keys.size() == 1 || playsFirstKeyframe(property)) steps.push_back(getAction(&first, first, property, node));
    appendEasedSteps(steps, keys, [&](const VUZKeyframe& from, const VUZKeyframe& to) {
        return getAction(&from, to, property, node);
    });

    auto* action = engine::Speed::create(engine::Sequence::create(steps), _speed);
    action->setTag(kTrackTag);
    node->runAction(action);
}

engine::Vec2 VUZAnimationManager::placeKeyframe(const Node& node, engine::Vec2 stored) const {
    const auto type = static_cast<PositionType>(elementOf(getBaseValue(&node, "position"), 2).asInt());
    return getAbsolutePosition(stored, type, getContainerSize(node.getParent()));
}

ActionInterval* VUZAnimationManager::getNodeAniByName(std::string_view name, Node* node, engine::Vec2 offset) const {
    const Tracks& tracks = tracksIn(getTracks(node), getSequenceId(name));
    if (tracks.empty()) return nullptr;

    const auto move = [&](const VUZKeyframe& from, const VUZKeyframe& to) {
        const auto end = placeKeyframe(*node, pairOf(to.getValue()));
        return engine::MoveTo::create(to.getTime() - from.getTime(), end + offset);
    };
    ActionList sequences;
    for (const auto& entry : tracks) {
        const std::string& property = entry.first;
        const Keyframes& keys = entry.second->getKeyframes();
        if (keys.size() < 2) continue;

        ActionList steps;
        if (keys.front()->getTime() > 0) steps.push_back(engine::DelayTime::create(keys.front()->getTime()));
        appendEasedSteps(steps, keys, [&](const VUZKeyframe& from, const VUZKeyframe& to) {
            return property == "position" ? move(from, to) : getAction(&from, to, property, node);
        });
        sequences.push_back(engine::Sequence::create(steps));
    }
    return engine::Spawn::create(sequences);
}

ActionInterval* VUZAnimationManager::getAction(const VUZKeyframe* from, const VUZKeyframe& to,
                                               const std::string& property, Node* node) const {
    return VUZNodePropertyHelper::getAction(*this, from, to, property, node);
}

}  // namespace sandove
