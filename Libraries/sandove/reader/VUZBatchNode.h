#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "sandove/reader/VUZBatchNodeManager.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace sandove {

class VUZAnimationManager;

/// Frame names by sheet. A single picture is listed under its own name.
using FrameTable = std::unordered_map<std::string, std::vector<std::string>>;

/// Hangs on the root of a batch scene, and makes its nodes and timelines fetch their frames again after a merge.
class VUZBatchNode : public engine::Ref, public VUZBatchNodeListener {
public:
    static VUZBatchNode* create() { return engine::autoreleased(new VUZBatchNode); }
    ~VUZBatchNode() override;

    /// Starts listening under the player's file name. Only the first call counts.
    void setRootNode(engine::Node* root, VUZAnimationManager* player);
    void setBatchPlistSpriteNames(FrameTable names) { _frameTable = std::move(names); }
    const FrameTable& getBatchPlistSpriteNames() const { return _frameTable; }

    void onListener() override { mergeFinish(); }
    void mergeFinish();

private:
    void batchEnd(engine::Node& node) const;
    bool resetNode(engine::Node& node) const;
    /// False for a sprite whose frame has no name.
    bool resetSprite(engine::Sprite& sprite) const;

    bool _hasRoot = false;
    engine::WeakRef<engine::Node> _root;
    engine::WeakRef<VUZAnimationManager> _player;
    FrameTable _frameTable;
    std::string _fileName;
};

}  // namespace sandove
