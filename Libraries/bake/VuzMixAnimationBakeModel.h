#pragma once

// A cross-fade between two baked animations of one bake file: for its length every slot's vertices move linearly
// from where they were last drawn to the target's first frame, colours blend, and texture coordinates, indices,
// texture and blend function are already the target's. The node plays it in place of its current model.

#include <map>
#include <string>
#include <vector>

#include "bake/VuzAnimationBakeModel.h"

namespace bake {

class VuzMixAnimationBakeModel : public VuzAnimationBakeModel {
public:
    struct MixSlotTriangles {
        engine::Texture* texture = nullptr;
        engine::BlendFunc blendFunc;
        BakeTriangles source;
        BakeTriangles target;
        std::vector<engine::Vertex> output;
        BakeTriangles outputTriangles;
    };
    struct link_Bone_Point {
        engine::Vec2 target{0, 0};
        engine::Vec2 source{0, 0};
    };

    static bool animationCanbeMix(const std::string& a, const std::string& b, const std::string& key);

    /// False when the two do not fit, either is unknown, the fade would last no frame, or no slot of the cursors
    /// carries a pose on screen to fade from.
    bool setMixInfo(int currentFrame, float fadeSeconds, std::map<int, BKAE_FRAME_PLAY> cursors,
                    const std::string& targetName, const std::string& sourceName, const std::string& key,
                    engine::Vec2 offset);
    std::vector<int> getMixBakeFrameArrAllKey() const;
    /// These throw std::out_of_range for a key outside the fade.
    engine::Texture* getTexture(int key) const;
    engine::BlendFunc getBlendFunc(int key) const;
    const BakeTriangles& getTriangles(int key, float progress);
    engine::Vec2 getABakeModePoint(const std::string& name, int frame) const override;
    VuzAnimationBakeModel* getNextAnimation() const { return _target; }

    int getSlotCount() const override { return _target ? _target->getSlotCount() : 0; }
    bool isMixAnimation() const override { return true; }

private:
    VuzAnimationBakeModel* _target = nullptr;
    VuzAnimationBakeModel* _source = nullptr;
    std::map<int, BKAE_FRAME_PLAY> _sourceCursors;
    std::map<int, BKAE_FRAME_PLAY> _targetCursors;
    std::map<int, MixSlotTriangles> _slots;
    std::map<std::string, link_Bone_Point> _bonePoints;
    engine::Vec2 _offset{0, 0};
    mutable engine::Vec2 _lastBonePoint{0, 0};
};

}  // namespace bake
