#pragma once

#include <string>

#include "engine/render/SpriteFrame.h"
#include "sandove/actions/CopiedInstant.h"

/// What the keyframes of properties that cannot be interpolated do. Each leaves a node of another kind alone.
namespace sandove {

/// Shows a frame on a sprite.
class VUZSetSpriteFrame final : public CopiedInstant<VUZSetSpriteFrame> {
public:
    explicit VUZSetSpriteFrame(engine::SpriteFrame* frame) : _frame(frame) {}
    static VUZSetSpriteFrame* create(engine::SpriteFrame* frame) { return make(frame); }
    static void apply(engine::Node* node, engine::SpriteFrame* frame);
    void update(float) override { apply(_target, _frame); }

private:
    engine::RefPtr<engine::SpriteFrame> _frame;
};

/// Gives a label a text, or the key of one.
class VUZLabelString final : public CopiedInstant<VUZLabelString> {
public:
    explicit VUZLabelString(std::string text) : _text(std::move(text)) {}
    static VUZLabelString* actionWithText(std::string text) { return make(std::move(text)); }
    static void apply(engine::Node* node, const std::string& text);
    void update(float) override { apply(_target, _text); }

private:
    std::string _text;
};

/// Starts a timeline of the sub-scene whose root it runs on.
class VUZAnimation final : public CopiedInstant<VUZAnimation> {
public:
    explicit VUZAnimation(int sequenceId) : _sequenceId(sequenceId) {}
    static VUZAnimation* create(int sequenceId) { return make(sequenceId); }
    /// Both -1 and -2 stand for the sub-scene's autoplay timeline.
    static bool meansAutoPlay(int sequenceId) { return sequenceId == -1 || sequenceId == -2; }
    void update(float t) override;

private:
    int _sequenceId;
};

/// Stops a video, or plays it from its start, as the editor's name for a skeleton's animation says. The time and the
/// loop flag of the keyframe travel with it and change nothing.
class VideoActionInstant final : public CopiedInstant<VideoActionInstant> {
public:
    VideoActionInstant(std::string command, float time, bool loop)
        : _command(std::move(command)), _time(time), _loop(loop) {}
    static VideoActionInstant* create(std::string command, float time, bool loop) {
        return make(std::move(command), time, loop);
    }
    const std::string& getCommand() const { return _command; }
    float getTime() const { return _time; }
    bool isLoop() const { return _loop; }
    void update(float t) override;

private:
    std::string _command;
    float _time;
    bool _loop;
};

void setControlEnabled(engine::Node* node, bool enabled);
void setMaterialEnabled(engine::Node* node, bool enabled);

/// Turns something on or off; its reverse does the opposite.
template <void (*Set)(engine::Node*, bool), bool On>
class Switch final : public CopiedInstant<Switch<Set, On>> {
public:
    static Switch* create() { return Switch::make(); }
    engine::ActionInstant* reverse() const override { return Switch<Set, !On>::create(); }
    void update(float) override { Set(this->_target, On); }
};

using Enable = Switch<setControlEnabled, true>;
using Disable = Switch<setControlEnabled, false>;
using EnableMaterial = Switch<setMaterialEnabled, true>;
using DisableMaterial = Switch<setMaterialEnabled, false>;

}  // namespace sandove
