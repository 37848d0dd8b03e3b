#include "SkeletonBaker.h"

#include <algorithm>
#include <cmath>

#include "bake/VuzAnimationBakeModel.h"
#include "bake/VuzSpineBakeManage.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "skeleton/Spine3.h"

namespace bake {
namespace {

// A region is two triangles over its corners, which come bottom-left, bottom-right, top-right, top-left.
constexpr std::uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};

struct Recorder {
    spine::SkeletonAnimation& node;
    VuzAnimationBakeModel& model;
    std::vector<VuzSlotBakeModel*> slots;  // by setup index
    const std::vector<std::pair<std::string, int>>& bones;
    std::vector<std::string>& firedEvents;

    engine::Vec2 boneWorld(int bone) const {
        const auto& b = node.getSkeleton()->bones()[std::size_t(bone)];
        return {b.worldX, b.worldY};
    }

    void frame() {
        model.drawOneFrame();
        skeleton::SkeletonNode::SlotRegion shown;
        engine::Vertex verts[4];
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!node.slotRegion(int(i), shown)) {
                slots[i]->bakeFrameSkip();
                continue;
            }
            verts[0] = shown.quad.bl, verts[1] = shown.quad.br, verts[2] = shown.quad.tr, verts[3] = shown.quad.tl;
            slots[i]->bakeFrameInfo(shown.attachment->name, shown.page->name, shown.texture, shown.blend,
                                    {verts, kQuadIndices, 4, 6});
        }
        std::vector<int> order;
        for (const auto& [name, index] : node.getDrawOrderSlots()) order.push_back(index);
        model.updateDrawOrder(order);
        for (const auto& name : firedEvents) model.addEventData(name);
        firedEvents.clear();
        for (const auto& [name, bone] : bones) model.bakeAModePoint(name, boneWorld(bone));
    }
};

}  // namespace

int SkeletonBaker::frameCount(float seconds) {
    // Rounded up, so that the last frame shows the animation's end; a loop of another length then lasts a little
    // longer baked. The margin keeps a whole number of frames from being rounded up by float error.
    constexpr float kMargin = 1e-3f;
    // A length that is no number bakes the first frame only; one beyond an int of frames, the largest int of them.
    return base::addSaturated(base::truncate(std::ceil(std::max(seconds, 0.f) * float(kFramesPerSecond) - kMargin)), 1);
}

VuzAnimationBakeModel* SkeletonBaker::bakeAnimation(spine::SkeletonAnimation& node, const std::string& key,
                                                    const std::string& animation,
                                                    const std::vector<std::string>& bones) {
    const skeleton::Animation* played = node.findAnimation(animation);
    if (!played || !node.hasSkeleton()) return nullptr;
    auto* manager = VuzSpineBakeManage::getInstance();
    // A finished model is handed to the current bake; under another key the loader could not tell it was taken.
    if (manager->currentBakeKey() != key) {
        base::logWarning("bake {}: no bake was started under this key (the current one is \"{}\")", key,
                         manager->currentBakeKey());
        return nullptr;
    }
    const skeleton::SkeletonData& data = *node.getSkeletonData();
    if (node.getAtlas()) node.getAtlas()->loadTextures();

    const float timeScale = node.getTimeScale();
    node.setTimeScale(1);
    node.clearTracks();
    node.setToSetupPose();
    node.setAnimation(0, animation, false);
    std::vector<std::string> fired;
    node.setEventListener([&fired](skeleton::TrackEntry*, const skeleton::Event& event) {
        if (event.data) fired.push_back(event.data->name);
    });
    node.update(0);

    auto* model = new VuzAnimationBakeModel(key, animation);
    model->setCurrentFrameRate(kFramesPerSecond);
    std::vector<std::pair<std::string, int>> tracked;
    for (const auto& name : bones) {
        const int bone = data.findBone(name);
        if (bone < 0) {
            base::logWarning("bake {}: the skeleton has no bone \"{}\" to track", key, name);
            continue;
        }
        tracked.emplace_back(name, bone);
    }
    Recorder recorder{node, *model, {}, tracked, fired};
    for (std::size_t i = 0; i < data.slots.size(); ++i) {
        auto* slot = new VuzSlotBakeModel(data.slots[i].name, int(i));
        recorder.slots.push_back(slot);
        model->addSlotByName(slot);
    }
    for (const auto& [name, bone] : tracked) {
        model->addboneAttachNames(name);
        model->bakeAModePointBeginPos(name, recorder.boneWorld(bone));
    }

    const int frames = frameCount(played->duration);
    for (int frame = 1; frame <= frames; ++frame) {
        if (frame > 1) node.update(1.f / float(kFramesPerSecond));
        recorder.frame();
    }
    node.setEventListener(nullptr);
    node.setTimeScale(timeScale);
    // Played, the last frame is blended in over one more frame's time, and then the animation ends or loops.
    model->setBakeFinish(1);

    if (manager->getAnimateByName(key, animation) == model) return model;
    // The loader already held this animation and keeps its own.
    base::logWarning("bake {}: \"{}\" was baked before; the first one is kept", key, animation);
    for (const auto& [index, slot] : model->getSlotArr()) delete slot;
    delete model;
    return nullptr;
}

bool SkeletonBaker::bakeToFile(spine::SkeletonAnimation& node, const std::string& key, const std::string& dir,
                               std::vector<std::string> animations, const std::vector<std::string>& bones) {
    if (!node.hasSkeleton()) return false;
    if (animations.empty()) {
        for (const auto& animation : node.getSkeletonData()->getAnimations()) animations.push_back(animation->name);
    }
    auto* manager = VuzSpineBakeManage::getInstance();
    manager->startBake(key);
    bool baked = true;
    for (const auto& animation : animations) {
        if (!bakeAnimation(node, key, animation, bones)) {
            base::logWarning("bake {}: animation \"{}\" could not be baked", key, animation);
            baked = false;
        }
    }
    return manager->endBakeSaveToFile(dir) && baked;
}

}  // namespace bake
