#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/scene/Node.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Atlas.h"

namespace skeleton {

/// An animated skeleton in the scene graph: it owns or borrows its data and atlas, advances its tracks in the
/// per-frame update (scheduled when it enters the scene) and draws its slots' regions in draw order, tinted by the
/// node's colour and opacity. Both node kinds of the game derive from it.
class SkeletonNode : public engine::Node {
public:
    enum class Version { V3, V4 };
    virtual Version version() const = 0;

    /// Each returns whether a skeleton is shown; on failure the node stays empty. All end in `initialize`.
    bool initWithBinaryFile(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1);
    bool initWithBinaryFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);
    /// The same from a skeleton written as JSON (SkeletonJson.h).
    bool initWithJsonFile(const std::string& skeletonFile, const std::string& atlasFile, float scale = 1);
    bool initWithJsonFile(const std::string& skeletonFile, Atlas* atlas, float scale = 1);
    bool initWithData(SkeletonData* data, bool ownsData);
    /// On data and an atlas that others own and that outlive the node.
    bool initWithSharedData(SkeletonData* data, Atlas* atlas) { return setUp(data, false, atlas, false); }
    /// Run after every initialisation, also a failed one; subclasses extend it.
    virtual void initialize() {}

    /// File-based reloading, as scene files set it: each stores its path, and the skeleton loads once both are known.
    void setDataFile(const std::string& path);
    void setAtlasFile(const std::string& path);
    const std::string& getDataFile() const { return _dataFile; }
    /// Nothing unless both names are given; otherwise drops what the node owns and loads the two files again.
    void changeSkeleton(const std::string& dataFile, const std::string& atlasFile, float scale);

    bool hasSkeleton() const { return _skeleton != nullptr; }
    Skeleton* getSkeleton() const { return _skeleton.get(); }
    SkeletonData* getSkeletonData() const { return _data; }
    AnimationState* getState() const { return _state.get(); }
    Atlas* getAtlas() const { return _atlas; }
    bool ownsSkeletonData() const { return _ownsData; }
    bool ownsAtlas() const { return _ownsAtlas; }

    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* setEmptyAnimation(int track, float mix);
    void setEmptyAnimations(float mix);
    TrackEntry* getCurrent(int track = 0) const;
    void clearTracks();
    void clearTrack(int track = 0);
    const Animation* findAnimation(const std::string& name) const;
    void setMix(const std::string& from, const std::string& to, float seconds);

    bool setSkin(const std::string& name);
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void setEventListener(EventListener listener);
    void setCompleteListener(EntryListener listener);
    void setTrackCompleteListener(TrackEntry* entry, EntryListener listener);

    /// Advances the tracks by `seconds` (0 poses without moving on) and poses the skeleton.
    void update(float seconds) override;
    void onEnter() override;
    void draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t flags) override;

    /// What one slot shows now, in the node's own space: the region's corners as a quad, its page and texture, the
    /// attachment and the blend function that drawing uses.
    struct SlotRegion {
        engine::Quad quad;
        engine::Texture* texture = nullptr;
        const RegionAttachment* attachment = nullptr;
        const Atlas::Page* page = nullptr;
        engine::BlendFunc blend;
    };
    /// False when the slot shows nothing that can be drawn. The colour is the slot's and the attachment's times
    /// `tint` and `opacity` (0 to 1), premultiplied on a premultiplied page, as drawing makes it.
    bool slotRegion(int slotIndex, SlotRegion& out, const engine::Color3B& tint = {255, 255, 255}, float opacity = 1);

    /// Number of regions the last draw submitted.
    int drawnRegions() const { return _drawnRegions; }

    ~SkeletonNode() override;

protected:
    /// An autoreleased node of kind T, after `init(node)`; empty when that fails.
    template <typename T, typename Init>
    static T* made(Init init) {
        T* node = engine::autoreleased(new T());
        init(*node);
        return node;
    }

    /// Drops the skeleton and whatever of it the node owns.
    void releaseSkeleton();
    bool setUp(SkeletonData* data, bool ownsData, Atlas* atlas, bool ownsAtlas);

    std::string _dataFile, _atlasFile;

private:
    SkeletonData* _data = nullptr;
    Atlas* _atlas = nullptr;
    bool _ownsData = false, _ownsAtlas = false;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationStateData> _mixes;
    std::unique_ptr<AnimationState> _state;
    float _timeScale = 1;

    const Atlas::Region* regionOf(const RegionAttachment& attachment);

    /// Each attachment's atlas region, found once; null for one the atlas lacks.
    std::unordered_map<const RegionAttachment*, const Atlas::Region*> _regions;
    struct Run {
        engine::Texture* texture;
        size_t first, count;
    };
    std::vector<Run> _runs;  // Neighbouring regions of one page, drawn by one command.
    std::vector<engine::Quad> _quads;
    std::vector<engine::QuadCommand> _commands;
    int _drawnRegions = 0;
};

}  // namespace skeleton
