#pragma once

#include <string>
#include <vector>

#include "skeleton/SkeletonFrame.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/Spine3.h"

/// The skeleton runtime as the game's 4.2-line code sees it: the same runtime, told apart by node class.
namespace spine4 {

using Atlas = skeleton::Atlas;
using SkeletonData = skeleton::SkeletonData;
using Animation = skeleton::Animation;
using TrackEntry = skeleton::TrackEntry;
using Event = skeleton::Event;
using SkeletonBinary = spine::SkeletonBinary;
using SkeletonFrame = skeleton::SkeletonFrame;

/// What draws a 4.2 skeleton; the animated node below adds nothing to it but its name and file reloading.
class SkeletonRenderer : public skeleton::SkeletonNode {
public:
    Version version() const override { return Version::V4; }

    /// Whether the skeleton file and the atlas file load together without error.
    static bool spineFileAvailable(const std::string& skeletonFile, const std::string& atlasFile);
};

class SkeletonAnimation : public SkeletonRenderer {
public:
    static SkeletonAnimation* create();
    static SkeletonAnimation* createWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile,
                                                   float scale = 1);
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);
};

/// A 4.2 skeleton posed frame by frame by scene timelines: idle unless told to play, it knows its animation and skin
/// names and shows a given animation at a given time.
class EditorSkeletonAnimation : public SkeletonAnimation {
public:
    static EditorSkeletonAnimation* create();
    static EditorSkeletonAnimation* createWithData(SkeletonData* data, bool ownsData);
    static EditorSkeletonAnimation* createWithBinaryFile(const std::string& file, Atlas* atlas, float scale = 1);
    static EditorSkeletonAnimation* createWithBinaryFile(const std::string& file, const std::string& atlasFile,
                                                         float scale = 1);
    static EditorSkeletonAnimation* createWithJsonFile(const std::string& file, Atlas* atlas, float scale = 1);
    static EditorSkeletonAnimation* createWithJsonFile(const std::string& file, const std::string& atlasFile,
                                                       float scale = 1);

    /// Store the path only.
    void setDataFile(const std::string& path) { _dataFile = path; }
    void setAtlasFile(const std::string& path) { _atlasFile = path; }
    /// Stores the scale, and reloads when both paths are known.
    void setAnimationScale(float scale);
    void changeSkeleton(const std::string& dataFile, const std::string& atlasFile, float scale);

    void initialize() override;
    /// Seconds; 0 for a name the skeleton lacks.
    float getDuration(const std::string& name) const;
    void setFrame(const SkeletonFrame& frame);
    void setAutoPlay(bool autoPlay);
    bool isAutoPlay() const { return _autoPlay; }
    void step(float seconds) { update(seconds); }
    const std::vector<std::string>& getAnimationNames() const { return _animationNames; }
    const std::vector<std::string>& getSkinNames() const { return _skinNames; }

    void onEnter() override;

private:
    float _animationScale = 1;
    SkeletonFrame _currentFrame;
    bool _autoPlay = false;
    std::vector<std::string> _animationNames, _skinNames;
};

/// The timeline action for 4.2 skeleton nodes.
class SpineActionInstant final : public skeleton::SkeletonFrameAction {
public:
    SpineActionInstant() : SkeletonFrameAction(skeleton::SkeletonNode::Version::V4) {}
    static SpineActionInstant* create(const SkeletonFrame& frame);
    SpineActionInstant* clone() const override { return create(getFrame()); }
    SpineActionInstant* reverse() const override { return clone(); }
};

}  // namespace spine4
