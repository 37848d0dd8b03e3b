/*
 * Adapts the timeline player to older scene files and leaves the rest to VUZAnimationManager.
 * Pairs of particle parameters become tweens of their own, and "progressFrame" changes the picture
 * of a progress timer. A value set with a tween time is run as an action built by getAction, the
 * same method that builds the steps between keyframes. Sounds and the timer that ends a run are
 * also made here.
 */
#include "sandove/old/SceneAnimationManager.h"

#include "engine/actions/Actions.h"
#include "engine/core/AudioPlayer.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/NotificationCenter.h"
#include "engine/particles/ParticlePairTo.h"
#include "engine/render/ProgressTimer.h"
#include "engine_ext/nodes/QWFrameActionSprite.h"
#include "sandove/timeline/KeyframeSteps.h"

namespace oldscene {

using namespace engine;
using sandove::VUZKeyframe;

namespace {

void setProgressFrame(Node* node, Ref* frame) {
    auto* timer = dynamic_cast<ProgressTimer*>(node);
    // A node that is no progress timer, or a timer without a sprite, is left alone. A null node
    // fails the cast and ends here too.
    if (!timer || !timer->getSprite()) return;
    timer->getSprite()->setSpriteFrame(dynamic_cast<SpriteFrame*>(frame));
    timer->resetBySpriteFrame();
}

}  // namespace

ActionInterval* SceneAnimationManager::getAction(const VUZKeyframe* from, const VUZKeyframe& to,
                                                 const std::string& property, Node* node) const {
    const ParticleParams::Pair pair = ParticleParams::findPair(property);
    if (!pair) return VUZAnimationManager::getAction(from, to, property, node);
    // The earlier keyframe only supplies the start time: keys at 1.5 and 2.25 give 0.75 seconds.
    // Without one, the duration is the key's own time.
    const float duration = to.getTime() - (from ? from->getTime() : 0);
    return ParticlePairTo<ParticleSystem>::create(duration, pair, sandove::pairOf(to.getValue()));
}

bool SceneAnimationManager::canAnimate(std::string_view property) const {
    return property == "progressFrame" || VUZAnimationManager::canAnimate(property);
}

void SceneAnimationManager::setAnimatedProperty(const std::string& property, Node* node, const Value& value,
                                                Ref* object, float tween) {
    // This comes before the tween check because a picture is swapped at once, whatever the tween
    // time.
    if (property == "progressFrame") return setProgressFrame(node, object);
    if (!(tween > 0) || !node) return VUZAnimationManager::setAnimatedProperty(property, node, value, object, 0);

    const auto* flipBook = property == "frameIndex" ? dynamic_cast<QWFrameActionSprite*>(node) : nullptr;
    // A flip book starts from the frame it shows now, with a negative index raised to 0: from -1
    // to 5 the tween runs from 0 to 5. For other properties both keys hold the target value.
    const VUZKeyframe start(0, flipBook ? Value(std::max(0, flipBook->getFrameIndex())) : value);
    VUZKeyframe end(tween, value);
    end.setObject(object);
    node->runAction(getAction(&start, end, property, node));
}

ActionInterval* SceneAnimationManager::getNodeAniByName(std::string_view name, Node* node, Vec2 offset) const {
    const auto tracks = getTracks(node).find(getSequenceId(name));
    const auto moves = [](const auto& track) { return track.second->getKeyframes().size() > 1; };
    // The end check must come first, since the tracks are read through the iterator. Two tracks
    // with one keyframe each give null; one track with two is enough to go on.
    if (tracks == getTracks(node).end() || std::ranges::none_of(tracks->second, moves)) return nullptr;
    return VUZAnimationManager::getNodeAniByName(name, node, offset);
}

Vec2 SceneAnimationManager::placeKeyframe(const Node& node, Vec2 stored) const {
    return sandove::placePoint(*this, &node, stored);
}

FiniteTimeAction* SceneAnimationManager::actionForSound(const engine::ValueVector& key) const {
    // The file name is copied into the action, while the audio switch and the prefix are read when
    // the sound is due, so later changes to them still count.
    return CallFunc::create([file = key.at(0).asString()] {
        if (!EngineConfig::getSceneAudioEnable()) return;
        const int id = AudioPlayer::getInstance()->play(EngineConfig::getSceneEfxPrefix() + file);
        if (EngineConfig::pushNotificationWhenSceneSoundPlayed()) {
            NotificationCenter::getInstance()->postNotification(kSoundNotification, id);
        }
    });
}

void SceneAnimationManager::runCompletionTimer(Node& root, ActionInterval* timer) const {
    auto* paced = Speed::create(timer, getAnimationSpeed());
    // The tag belongs on the outer action, as that is the one the root runs.
    paced->setTag(kTrackTag);
    root.runAction(paced);
}

}  // namespace oldscene
