/*
 * Builds the 4.2 nodes and lets scene timelines pose the editor node at chosen times. Every load
 * ends in initialize, which refills the name lists that getDuration and setFrame check names
 * against. setFrame remembers the last frame, and setAutoPlay shows it again after switching the
 * per-frame update on or off.
 */
#include "skeleton/Spine4.h"

#include <algorithm>
#include <memory>
#include <new>

namespace spine4 {

// Loads both files in full and throws the result away, so it costs as much as a real load. The
// reader borrows the atlas, which therefore has to outlive it.
bool SkeletonRenderer::spineFileAvailable(const std::string& skeletonFile, const std::string& atlasFile) {
    const std::unique_ptr<Atlas> atlas = Atlas::load(atlasFile, false);
    if (!atlas) return false;
    SkeletonBinary reader(atlas.get());
    // Only the reader's error state matters here; on failure the pointer is null and delete does
    // nothing.
    delete reader.readSkeletonDataFile(skeletonFile);
    return reader.succeeded();
}

SkeletonAnimation* SkeletonAnimation::create() {
    return made<SkeletonAnimation>([](SkeletonAnimation&) {});
}

SkeletonAnimation* SkeletonAnimation::createWithBinaryFile(const std::string& skeletonFile,
                                                           const std::string& atlasFile, float scale) {
    return made<SkeletonAnimation>([&](auto& node) { node.initWithBinaryFile(skeletonFile, atlasFile, scale); });
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    return made<SkeletonAnimation>([&](auto& node) { node.initWithData(data, ownsData); });
}

EditorSkeletonAnimation* EditorSkeletonAnimation::create() {
    return made<EditorSkeletonAnimation>([](EditorSkeletonAnimation&) {});
}

EditorSkeletonAnimation* EditorSkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    return made<EditorSkeletonAnimation>([&](auto& node) { node.initWithData(data, ownsData); });
}

EditorSkeletonAnimation* EditorSkeletonAnimation::createWithBinaryFile(const std::string& file, Atlas* atlas,
                                                                       float scale) {
    return made<EditorSkeletonAnimation>([&](auto& node) { node.initWithBinaryFile(file, atlas, scale); });
}

EditorSkeletonAnimation* EditorSkeletonAnimation::createWithBinaryFile(const std::string& file,
                                                                       const std::string& atlasFile, float scale) {
    return made<EditorSkeletonAnimation>([&](auto& node) { node.initWithBinaryFile(file, atlasFile, scale); });
}

EditorSkeletonAnimation* EditorSkeletonAnimation::createWithJsonFile(const std::string& file, Atlas* atlas,
                                                                     float scale) {
    return made<EditorSkeletonAnimation>([&](auto& node) { node.initWithJsonFile(file, atlas, scale); });
}

EditorSkeletonAnimation* EditorSkeletonAnimation::createWithJsonFile(const std::string& file,
                                                                     const std::string& atlasFile, float scale) {
    return made<EditorSkeletonAnimation>([&](auto& node) { node.initWithJsonFile(file, atlasFile, scale); });
}

void EditorSkeletonAnimation::setAnimationScale(float scale) {
    _animationScale = scale;
    // With either path still empty only the scale is stored.
    if (!_dataFile.empty() && !_atlasFile.empty()) changeSkeleton(_dataFile, _atlasFile, scale);
}

// Reloads from binary files only. The load runs initialize, so auto play is off afterwards and the
// names are those of the new skeleton.
void EditorSkeletonAnimation::changeSkeleton(const std::string& dataFile, const std::string& atlasFile, float scale) {
    releaseSkeleton();
    initWithBinaryFile(dataFile, atlasFile, scale);
}

void EditorSkeletonAnimation::initialize() {
    SkeletonAnimation::initialize();
    _autoPlay = false;
    // Cleared before the check for data, because this also runs after a failed load and names of
    // an earlier skeleton must not remain.
    _animationNames.clear();
    _skinNames.clear();
    if (!getSkeletonData()) return;
    for (const auto& animation : getSkeletonData()->animations) _animationNames.push_back(animation->name);
    for (const auto& skin : getSkeletonData()->skins) _skinNames.push_back(skin.name);
}

float EditorSkeletonAnimation::getDuration(const std::string& name) const {
    if (!getSkeleton() || !getSkeletonData()) return 0;
    if (std::find(_animationNames.begin(), _animationNames.end(), name) == _animationNames.end()) return 0;
    const Animation* animation = findAnimation(name);
    return animation ? animation->duration : 0;
}

void EditorSkeletonAnimation::setFrame(const SkeletonFrame& frame) {
    // Stored before any check, so a frame given while the node is empty is kept and setAutoPlay
    // can show it once a skeleton is there.
    _currentFrame = frame;
    if (!getSkeleton() || !getSkeletonData()) return;
    if (std::find(_animationNames.begin(), _animationNames.end(), frame.animation) == _animationNames.end()) {
        // A name the skeleton lacks shows the setup pose: the empty animation takes over track 0
        // without a mix, and update(0) applies it without moving time on.
        setToSetupPose();
        setEmptyAnimation(0, 0);
        update(0);
        return;
    }
    const Animation* animation = findAnimation(frame.animation);
    if (!animation) return;
    setAnimation(0, frame.animation, frame.loop);
    float time = frame.time;
    // Past the end, an animation that doesn't loop holds its last pose: with a duration of 2, a
    // time of 3 becomes 2. A looping one gets 3 unchanged. A negative time becomes 0 in both
    // cases.
    if (!frame.loop && animation->duration < time) time = animation->duration;
    if (frame.time < 0) time = 0;
    // The track was set anew above, so advancing it by the whole time moves it from its start to
    // the wanted frame.
    update(time);
}

void EditorSkeletonAnimation::setAutoPlay(bool autoPlay) {
    _autoPlay = autoPlay;
    // Without a state only the flag changes; onEnter reads it later, unless a load resets it
    // first.
    if (!getState()) return;
    clearTracks();
    setToSetupPose();
    if (autoPlay)
        scheduleUpdate();
    else
        unscheduleUpdate();
    // Passes a copy because setFrame assigns its argument to _currentFrame.
    setFrame(SkeletonFrame(_currentFrame));
}

void EditorSkeletonAnimation::onEnter() {
    SkeletonAnimation::onEnter();
    // The base class schedules the per-frame update on entering, so this has to come after it;
    // otherwise an idle node would run on past the frame it was given.
    if (!_autoPlay) unscheduleUpdate();
}

SpineActionInstant* SpineActionInstant::create(const SkeletonFrame& frame) {
    auto* action = new (std::nothrow) SpineActionInstant();
    if (!action) return nullptr;
    action->initWithSkeletonFrame(frame);
    return engine::autoreleased(action);
}

}  // namespace spine4
