/*
 * After a merge of a scene's pictures, walks the scene's nodes and swaps their frames for those of
 * the same name in the player's sheets, then has the player renew the frames of its timelines. The
 * registration runs from setRootNode to the destructor, and the nodes and player are held weakly.
 */
#include "sandove/reader/VUZBatchNode.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

VUZBatchNode::~VUZBatchNode() {
    if (_hasRoot) VUZBatchNodeManager::getInstance()->removeListener(_fileName, this);
}

void VUZBatchNode::setRootNode(engine::Node* root, VUZAnimationManager* player) {
    if (std::exchange(_hasRoot, true)) return;
    _root = root;
    _player = player;
    // The name is copied because the destructor needs the same key, and the player may be gone by
    // then.
    _fileName = player->getVUZFileName();
    VUZBatchNodeManager::getInstance()->addListener(_fileName, this);
}

void VUZBatchNode::mergeFinish() {
    if (!_root || !_player) return;
    batchEnd(*_root.get());
    _player->resetSpriteFrameOfAllChildrenAnimtion();
}

void VUZBatchNode::batchEnd(engine::Node& node) const {
    resetNode(node);
    for (const auto& child : node.getChildren()) {
        // A child with a batch node of its own is skipped with all below it, as that one handles
        // its own subtree.
        if (!child->getBatchNode()) batchEnd(*child);
    }
}

bool VUZBatchNode::resetNode(engine::Node& node) const {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node)) return resetSprite(*sprite);
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(&node)) {
        if (!timer->getSprite() || !resetSprite(*timer->getSprite())) return false;
        // The timer is rebuilt from its sprite, so the sprite's frame has to be changed first.
        timer->resetBySpriteFrame();
        return true;
    }
    if (dynamic_cast<engine::ParticleSystem*>(&node)) {
        const SheetSet& sheets = _player->getReaderPlist();
        return node.useMergedAtlases({sheets.begin(), sheets.end()});
    }
    return false;
}

bool VUZBatchNode::resetSprite(engine::Sprite& sprite) const {
    const engine::SpriteFrame* shown = sprite.getSpriteFrame();
    if (!shown || shown->getName().empty()) return false;

    auto* cache = engine::SpriteFrameCache::getInstance();
    if (auto* frame = cache->getSpriteFrameByName(shown->getName(), _player->getReaderPlist())) {
        // The blend function is put back afterwards, so that a new frame does not alter how the
        // sprite is drawn.
        const engine::BlendFunc blend = sprite.getBlendFunc();
        sprite.setSpriteFrame(frame);
        sprite.setBlendFunc(blend);
    }
    // True even if the sheets lack the frame; the sprite then keeps the old one.
    return true;
}

}  // namespace sandove
