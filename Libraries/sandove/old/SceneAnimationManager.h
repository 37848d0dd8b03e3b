#pragma once

#include "sandove/timeline/VUZAnimationManager.h"

namespace oldscene {

/// Plays the timelines of an older scene file. Unlike in its base, the speed also moves the end of a run, a tween
/// glides to the first frame, and sounds are plain files.
class SceneAnimationManager : public sandove::VUZAnimationManager {
public:
    /// The notification of a started sound, when EngineConfig asks for it. It carries the play id.
    static constexpr std::string_view kSoundNotification = "SCENE_PLAY_SOUND";

    engine::ActionInterval* getAction(const sandove::VUZKeyframe* from, const sandove::VUZKeyframe& to,
                                      const std::string& property, engine::Node* node) const override;
    bool canAnimate(std::string_view property) const override;
    void setAnimatedProperty(const std::string& property, engine::Node* node, const engine::Value& value,
                             engine::Ref* object, float tween) override;
    /// Null too when none of the tracks has two keyframes.
    engine::ActionInterval* getNodeAniByName(std::string_view name, engine::Node* node,
                                             engine::Vec2 offset) const override;

private:
    engine::Vec2 placeKeyframe(const engine::Node& node, engine::Vec2 stored) const override;
    engine::FiniteTimeAction* actionForSound(const engine::ValueVector& key) const override;
    void runCompletionTimer(engine::Node& root, engine::ActionInterval* timer) const override;
    void stopChannels(engine::Node& root) const override { root.stopAllActions(); }
};

}  // namespace oldscene
