/*
 * Applies keyframe values at run time to nodes whose type is not known beforehand. Each function
 * looks for the type or the animation manager that it needs, and leaves the node alone when that
 * is not found. The two actions at work here start a nested timeline and control a video.
 */
#include "sandove/actions/InstantSetters.h"

#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/VideoPlayer.h"
#include "engine_ext/nodes/VuzLabel.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

using engine::Node;

void VUZSetSpriteFrame::apply(Node* node, engine::SpriteFrame* frame) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setSpriteFrame(frame);
}

void VUZLabelString::apply(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setLocalizationString(text);
    } else if (auto* layered = dynamic_cast<VuzLabel*>(node)) {
        layered->setLocalizationString(text);
    }
}

void VUZAnimation::update(float) {
    VUZAnimationManager* player = VUZAnimationManager::fromNode(_target);
    if (!player) return;
    // The looked-up id replaces the stored one, so later updates reuse it. This must come before
    // the test below, which also catches a lookup that yields kNone.
    if (meansAutoPlay(_sequenceId)) _sequenceId = player->getAutoPlaySequenceId();
    if (_sequenceId == VUZSequence::kNone) {
        player->refreshStatusOnFirstFream(VUZSequence::kNone, 0);
    } else {
        player->runAnimationsForSequenceIdTweenDuration(_sequenceId, 0);
    }
}

void VideoActionInstant::update(float) {
    auto* video = dynamic_cast<engine::VideoPlayer*>(_target);
    if (!video) return;
    // The commands are compared as whole strings, label text included; one that matches neither
    // branch leaves the video as it is.
    if (_command.empty() || _command == "NULL" || _command == "NULL 空时间线") {
        video->stop();
    } else if (_command == "DEFAULT 默认时间线") {
        video->seekTo(0);
        video->play();
    }
}

void setControlEnabled(Node* node, bool enabled) {
    if (auto* control = dynamic_cast<engine::Control*>(node)) control->setEnabled(enabled);
}

void setMaterialEnabled(Node* node, bool enabled) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) sprite->setMaterialEnable(enabled);
}

}  // namespace sandove
