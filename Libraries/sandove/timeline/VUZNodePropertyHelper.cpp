/*
 * Applies keyframe values to nodes, either at once or through an action that lasts until the next
 * keyframe. Particle quantities are looked up first; other names go to a table that pairs each
 * property with a setter and an action factory. Both kinds of function receive the same bundle of
 * player, node, value and object, to which a factory's bundle adds the previous keyframe and the
 * duration. Setters may dereference the node, because null nodes are dropped before the table's
 * setters are called, whereas factories must cope with a null one.
 */
#include "sandove/timeline/VUZNodePropertyHelper.h"

#include <optional>

#include "bake/VuzBakeNode.h"
#include "base/Log.h"
#include "engine/actions/Actions.h"
#include "engine/particles/ParticlePairTo.h"
#include "engine/widgets/VideoPlayer.h"
#include "engine_ext/nodes/PolygonClippingNode.h"
#include "engine_ext/nodes/QVNParticleSystem.h"
#include "sandove/actions/BezierEqualPointsAction.h"
#include "sandove/actions/InstantSetters.h"
#include "sandove/actions/VUZFrameIndexTo.h"
#include "sandove/actions/VUZPolygonVertsAction.h"
#include "sandove/actions/VUZRotateTo.h"
#include "sandove/actions/VuzBakeAnimationInstantAction.h"
#include "sandove/timeline/KeyframeSteps.h"
#include "skeleton/Spine3.h"
#include "skeleton/Spine4.h"

namespace sandove {

using namespace engine;

namespace {

/// A value on its way to a node.
struct Setting {
    // The members are borrowed and last only for the call. Code that runs later, such as a lambda
    // inside an action, must capture the converted value instead.
    const VUZAnimationManager& player;
    Node* node;
    const Value& value;
    // Read only for "displayFrame", through frame(), which gives null when the object is null or
    // is no SpriteFrame.
    Ref* object;

    Vec2 pair() const { return pairOf(value); }
    Color3B color() const { return {value["r"].asByte(), value["g"].asByte(), value["b"].asByte()}; }
    SpriteFrame* frame() const { return dynamic_cast<SpriteFrame*>(object); }

    Vec2 place(Vec2 point) const { return placePoint(player, node, point); }
};

/// The way to the next keyframe, whose value it carries. Its node may be null.
struct Step : Setting {
    // Null when the step leads from time 0 to the first keyframe.
    const VUZKeyframe* from;
    float duration;

    // Without a previous keyframe the start equals the end, so an action given both holds still: a
    // first frame index of 5 at 2 s runs from 5 to 5 for 2 s.
    const Value& startValue() const { return from ? from->getValue() : value; }
    // Puts the wait in front of an instant change, so that the step still fills its whole duration
    // and the change falls on the keyframe. Between keyframes at 1 s and 3 s it waits 2 s.
    ActionInterval* atEnd(FiniteTimeAction* instant) const {
        return Sequence::create(DelayTime::create(duration), instant);
    }
    template <typename On, typename Off>
    ActionInterval* switchAtEnd() const {
        // The flag is read while the action is built, and only the chosen action is created.
        return value.asBool() ? atEnd(On::create()) : atEnd(Off::create());
    }
};

// A row of the table. Its functions are plain pointers, so lambdas used here cannot capture;
// `animate` may return null when a value or node allows no action.
struct AnimatedProperty {
    std::string_view name;
    void (*apply)(const Setting&);
    ActionInterval* (*animate)(const Step&);
};

using Result = ActionInterval*;

Result moveAlong(const Step& step) {
    // The curve belongs to the keyframe that the node leaves, not to the one it reaches. Without
    // one the node moves in a straight line.
    if (!step.from || step.from->getEqualPoints().empty())
        return MoveTo::create(step.duration, step.place(step.pair()));
    // A copy, because the loop overwrites the points with their placed positions while the
    // keyframe must keep the stored ones.
    std::vector<Vec2> path = step.from->getEqualPoints();
    for (Vec2& point : path) point = step.place(point);
    return BezierEqualPointsAction::create(step.duration, std::move(path), false);
}

// The value is a timeline id of the sub-scene's own player, not of the player that holds the
// keyframe. An id that means auto play is first exchanged for that player's own auto play
// timeline.
void showFirstFrameOfSubScene(const Setting& setting) {
    VUZAnimationManager* player = VUZAnimationManager::fromNode(setting.node);
    if (!player) return;
    const int id = setting.value.asInt();
    player->refreshStatusOnFirstFream(VUZAnimation::meansAutoPlay(id) ? player->getAutoPlaySequenceId() : id, 0);
}

// Reads only the animation name; the loop flag matters only to the action. Nodes that are neither
// kind of skeleton stay as they are.
void poseSkeleton(const Setting& setting) {
    if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(setting.node))
        return handleSkeletonAnimation(skeleton, setting.value["animation"].asString());
    if (auto* skeleton = dynamic_cast<spine4::SkeletonAnimation*>(setting.node))
        handleSkeletonAnimation(skeleton, setting.value["animation"].asString());
}

// The node's type selects the action, so a null node, on which every cast fails, gives none.
Result playSkeletonOrVideo(const Step& step) {
    const skeleton::SkeletonFrame frame{step.value["animation"].asString(), 0, step.value["loop"].asBool()};
    if (dynamic_cast<spine::SkeletonAnimation*>(step.node)) return step.atEnd(spine::SpineActionInstant::create(frame));
    if (dynamic_cast<spine4::SkeletonAnimation*>(step.node))
        return step.atEnd(spine4::SpineActionInstant::create(frame));
    if (!dynamic_cast<VideoPlayer*>(step.node)) return nullptr;
    return step.atEnd(VideoActionInstant::create(frame.animation, frame.time, frame.loop));
}

void setSkin(Node* node, const std::string& skin) {
    // The cast to void drops the result of setSkin, so that the call can be returned from a void
    // function.
    if (auto* three = dynamic_cast<spine::SkeletonAnimation*>(node)) return (void)three->setSkin(skin);
    if (auto* four = dynamic_cast<spine4::SkeletonAnimation*>(node)) four->setSkin(skin);
}

Result changeSkin(const Step& step) {
    // The name is copied into the lambda, which runs after the delay, when the keyframe's value
    // may no longer be reachable. The node comes from the running action, so the step's own node
    // is not needed.
    return step.atEnd(CallFuncN::create([skin = step.value.asString()](Node* node) { setSkin(node, skin); }));
}

Result sendTimelineEvent(const Step& step) {
    return step.atEnd(
        CallFuncN::create([code = step.value.asInt()](Node* node) { node->triggerSandoveTimelineEvent(code); }));
}

// Keeps the order of the list, which is the order of the polygon's vertices.
std::vector<Vec2> pointsOf(const Value& list) {
    std::vector<Vec2> points;
    std::ranges::transform(list.asVector(), std::back_inserter(points), pairOf);
    return points;
}

void setPolygon(const Setting& setting) {
    if (auto* clip = dynamic_cast<PolygonClippingNode*>(setting.node)) clip->setPolygonVerts(pointsOf(setting.value));
}

// Both ends come from keyframes rather than from the node's current polygon, so the action can be
// built without a node.
Result morphPolygon(const Step& step) {
    return VUZPolygonVertsAction::create(step.duration, pointsOf(step.startValue()), pointsOf(step.value));
}

Result flipFrames(const Step& step) {
    return VUZFrameIndexTo::create(step.duration, step.startValue().asByte(), step.value.asByte());
}

// A "bakeAnimation" value is (animation name, a time that keyframes ignore, loop flag).
std::optional<bake::VuzBakeNodeFrame> bakeFrameOf(const Value& value) {
    const auto& list = value.asVector();
    // The flag at index 2 is read below, so a shorter list yields no frame, and the callers then
    // do nothing.
    if (list.size() < 3) return std::nullopt;
    return bake::VuzBakeNodeFrame{list[0].asString(), 0, list[2].asBool()};
}

void showBakeFrame(Node* node, const Value& value) {
    auto* bakeNode = dynamic_cast<bake::VuzBakeNode*>(node);
    const auto frame = bakeFrameOf(value);
    if (bakeNode && frame) bakeNode->setBakeFrame(*frame);
}

// When its time comes, a keyframe plays the animation from its start at speed 1. The action is made without a node,
// for an animation file that is played on whichever node it is given; on another kind of node it does nothing.
Result stepBakeFrame(const Step& step) {
    const auto frame = bakeFrameOf(step.value);
    return frame ? step.atEnd(VuzBakeAnimationInstantAction::create(*frame)) : nullptr;
}

// Each row holds the name, the setter and the action factory. A new row is accepted by canAnimate
// at once, but if its value carries floats, numbersOf needs a matching branch, because it names
// the properties itself.
const AnimatedProperty kProperties[] = {
    {"position", [](const Setting& s) { s.node->setPosition(s.place(s.pair())); }, moveAlong},
    {"scale", [](const Setting& s) { s.node->setScaleX(s.pair().x), s.node->setScaleY(s.pair().y); },
     [](const Step& s) -> Result { return ScaleTo::create(s.duration, s.pair().x, s.pair().y); }},
    {"opacity", [](const Setting& s) { s.node->setOpacity(s.value.asByte()); },
     [](const Step& s) -> Result { return FadeTo::create(s.duration, s.value.asByte()); }},
    {"visible", [](const Setting& s) { s.node->setVisible(s.value.asBool()); },
     [](const Step& s) { return s.switchAtEnd<Show, Hide>(); }},
    {"rotation", [](const Setting& s) { s.node->setRotation(s.value.asFloat()); },
     [](const Step& s) -> Result { return VUZRotateTo::create(s.duration, s.value.asFloat()); }},
    {"rotationX", [](const Setting& s) { s.node->setRotationSkewX(s.value.asFloat()); },
     [](const Step& s) -> Result { return VUZRotateXTo::create(s.duration, s.value.asFloat()); }},
    {"rotationY", [](const Setting& s) { s.node->setRotationSkewY(s.value.asFloat()); },
     [](const Step& s) -> Result { return VUZRotateYTo::create(s.duration, s.value.asFloat()); }},
    {"skew", [](const Setting& s) { s.node->setSkewX(s.pair().x), s.node->setSkewY(s.pair().y); },
     [](const Step& s) -> Result { return SkewTo::create(s.duration, s.pair().x, s.pair().y); }},
    {"color", [](const Setting& s) { s.node->setColor(s.color()); },
     [](const Step& s) -> Result { return TintTo::create(s.duration, s.color()); }},
    {"displayFrame", [](const Setting& s) { VUZSetSpriteFrame::apply(s.node, s.frame()); },
     [](const Step& s) { return s.atEnd(VUZSetSpriteFrame::create(s.frame())); }},
    // Until its first keyframe is reached, a label shows the text that it was loaded with.
    {"string",
     [](const Setting& s) { VUZLabelString::apply(s.node, s.player.getBaseValue(s.node, "string").asString()); },
     [](const Step& s) { return s.atEnd(VUZLabelString::actionWithText(s.value.asString())); }},
    {"enabled", [](const Setting& s) { setControlEnabled(s.node, s.value.asBool()); },
     [](const Step& s) { return s.switchAtEnd<Enable, Disable>(); }},
    {"useMaterial", [](const Setting& s) { setMaterialEnabled(s.node, s.value.asBool()); },
     [](const Step& s) { return s.switchAtEnd<EnableMaterial, DisableMaterial>(); }},
    {"animation", showFirstFrameOfSubScene,
     [](const Step& s) { return s.atEnd(VUZAnimation::create(s.value.asInt())); }},
    {"frameIndex", [](const Setting& s) { VUZFrameIndexTo::apply(s.node, s.value.asByte()); }, flipFrames},
    {"polygonVerts", setPolygon, morphPolygon},
    {"frame", poseSkeleton, playSkeletonOrVideo},
    {"bakeAnimation", [](const Setting& s) { showBakeFrame(s.node, s.value); }, stepBakeFrame},
    {"skin", [](const Setting& s) { setSkin(s.node, s.value.asString()); }, changeSkin},
    {"sandoveTimelineEvent", [](const Setting& s) { s.node->triggerSandoveTimelineEvent(s.value.asInt()); },
     sendTimelineEvent},
};

// Turns the end of the table into null, so that callers can test the result directly.
const AnimatedProperty* findProperty(std::string_view name) {
    const auto* found = std::ranges::find(kProperties, name, &AnimatedProperty::name);
    return found == std::end(kProperties) ? nullptr : found;
}

}  // namespace

void handleSkeletonAnimation(skeleton::SkeletonNode* node, const std::string& animation) {
    if (!node) return;
    if (skeleton::isNoAnimation(animation)) {
        node->setEmptyAnimation(0, 0);
        // An update of zero seconds applies the change to the skeleton without advancing time.
        return node->update(0);
    }
    // Removes what is playing, so that the new animation does not blend in from it.
    node->clearTrack(0);
    node->setAnimation(0, animation, false);
    // Must come between setting and clearing: it applies the first moment to the bones. Clearing
    // the track afterwards keeps that pose but leaves nothing for later updates to advance.
    node->update(0);
    node->clearTrack(0);
}

ActionInterval* VUZNodePropertyHelper::getAction(const VUZAnimationManager& player, const VUZKeyframe* from,
                                                 const VUZKeyframe& to, const std::string& property, Node* node) {
    // Keyframes must be passed in time order. From 1.5 s to 2 s gives 0.5; a first keyframe at 2 s
    // gives 2.
    const float duration = to.getTime() - (from ? from->getTime() : 0);
    if (const auto pair = ParticleParams::findPair(property)) {
        return ParticlePairTo<QVNParticleSystem>::create(duration, pair, pairOf(to.getValue()));
    }
    const AnimatedProperty* known = findProperty(property);
    if (!known) {
        base::logWarning("VUZReader: Failed to create animation for property: {}", property);
        return nullptr;
    }
    // The inner braces fill the Setting base, the rest the members that Step adds.
    return known->animate({{player, node, to.getValue(), to.getObject()}, from, duration});
}

// Uses the same two lookups as getAction and setAnimatedProperty, so a name accepted here is known
// to both.
bool VUZNodePropertyHelper::canAnimate(std::string_view property) {
    return ParticleParams::findPair(property) || findProperty(property);
}

void VUZNodePropertyHelper::setAnimatedProperty(const VUZAnimationManager& player, const std::string& property,
                                                Node* node, const Value& value, Ref* object) {
    if (const auto pair = ParticleParams::findPair(property)) {
        return ParticlePairTo<ParticleSystem>::apply(node, pair, pairOf(value));
    }
    const AnimatedProperty* known = findProperty(property);
    // An unknown name is logged even without a node, while a known one with a null node is skipped
    // silently.
    if (!known) {
        base::logWarning("unsupported property name is {}", property);
    } else if (node) {
        known->apply({player, node, value, object});
    }
}

}  // namespace sandove
