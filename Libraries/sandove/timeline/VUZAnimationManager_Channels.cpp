#include "engine/actions/Actions.h"
#include "sandove/actions/ChannelEffects.h"
#include "sandove/reader/VUZSelectorResolver.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

using engine::ActionInterval;
using engine::EventDispatcher;
using engine::Value;
using engine::ValueVector;

namespace {

/// A sequence that fires `effectOf(value)`, which may be null, at the time of each keyframe.
template <typename EffectOf>
ActionInterval* actionForChannel(const VUZSequenceProperty* channel, EffectOf effectOf) {
    if (!channel) return nullptr;
    engine::ActionList steps;
    float previousTime = 0;
    for (const auto& key : channel->getKeyframes()) {
        if (const float wait = key->getTime() - previousTime; wait > 0)
            steps.push_back(engine::DelayTime::create(wait));
        if (auto* effect = effectOf(key->getValue())) steps.push_back(effect);
        previousTime = key->getTime();
    }
    return steps.empty() ? nullptr : engine::Sequence::create(steps);
}

}  // namespace

ActionInterval* VUZAnimationManager::actionForCallbackChannel(const VUZSequenceProperty* channel) const {
    return actionForChannel(channel, [this](const Value& value) {
        const ValueVector& key = value.asVector();
        return actionForCallback(key.at(0).asString(), static_cast<TargetType>(key.at(1).asInt()));
    });
}

engine::FiniteTimeAction* VUZAnimationManager::actionForCallback(const std::string& selector, TargetType type) const {
    if (type == TargetType::Notification) {
        return engine::CallFunc::create([selector] {
            std::string userData = selector;
            EventDispatcher::getInstance()->dispatch(kWiseEvent, &userData);
        });
    }

    engine::Ref* target = getTarget(type);
    auto* resolver = dynamic_cast<VUZSelectorResolver*>(target);
    if (!resolver || selector.empty()) return nullptr;
    auto call = bindSelector(target, resolver->onResolveVUZCallFuncSelector(target, selector));
    if (!call) return nullptr;

    return engine::CallFuncN::create([selector, call = std::move(call)](engine::Node* root) {
        EventDispatcher::getInstance()->dispatch(std::string(kCallbackEventPrefix) + selector);
        call(root);
    });
}

ActionInterval* VUZAnimationManager::actionForSoundChannel(const VUZSequenceProperty* channel) const {
    return actionForChannel(channel, [this](const Value& value) { return actionForSound(value.asVector()); });
}

engine::FiniteTimeAction* VUZAnimationManager::actionForSound(const ValueVector& key) const {
    return VUZSoundEffect::actionWithSoundFile(key.at(0).asString(), key.at(1).asFloat(), key.at(2).asFloat(),
                                               key.at(3).asFloat());
}

ActionInterval* VUZAnimationManager::actionForWiseChannel(const VUZSequenceProperty* channel) {
    return actionForChannel(channel, [](const Value& value) {
        const ValueVector& key = value.asVector();
        return VUZWiseEffect::actionWithConfig(key.at(0).asString(), key.at(1).asString(), key.at(2).asBool(),
                                               key.at(3).asVector(), key.at(4).asInt());
    });
}

ActionInterval* VUZAnimationManager::actionForShakeChannel(const VUZSequenceProperty* channel) {
    return actionForChannel(channel, [](const Value& value) {
        return VUZShakeEffect::create(value.asVector().at(0).asInt(), value.asVector().at(1).asInt());
    });
}

ActionInterval* VUZAnimationManager::actionForShake2Channel(const VUZSequenceProperty* channel) {
    return actionForChannel(channel, [](const Value& value) { return VUZShake2Effect::create(value.asString()); });
}

}  // namespace sandove
