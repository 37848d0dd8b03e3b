/*
 * Proves that a batch scene fetches its sprite frames again when its own file name is dispatched,
 * and leaves the other scene alone. A BatchScene ties a root, an animation manager holding the
 * file name and a sprite together through a VUZBatchNode; the test enters a new frame under the
 * old name, dispatches file names one by one and compares frame pointers. The frame cache and the
 * VUZBatchNodeManager are shared singletons, so the order of entering and dispatching decides what
 * a sprite shows.
 */
#include <gmock/gmock.h>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "sandove/reader/VUZBatchNode.h"
#include "sandove/timeline/VUZAnimationManager.h"
#include "support/stage/Stage.h"

namespace sandove {
namespace {

using namespace engine;

Texture* blank(int size) {
    return Texture::create(Image(size, size, PixelFormat::RGBA8888, std::vector<uint8_t>(size * size * 4, 255)));
}

/// Enters a frame of its own under `name`, as a merge would.
SpriteFrame* enter(const std::string& name) {
    auto* frame = SpriteFrame::createWithTexture(blank(4));
    frame->setName(name);
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    return frame;
}

/// The root of a batch scene of that file name, with one sprite showing "dot.png".
struct BatchScene {
    explicit BatchScene(const std::string& file) {
        player->setVUZFileName(file);
        root->addChild(sprite);
        // The lookup runs during construction, so "dot.png" must be entered before a BatchScene is
        // built.
        sprite->setSpriteFrame(SpriteFrameCache::getInstance()->findSpriteFrame("dot.png"));
        auto* batch = VUZBatchNode::create();
        batch->setRootNode(root.get(), player.get());
        root->setBatchNode(batch);
    }

    RefPtr<Node> root = Node::create();
    RefPtr<VUZAnimationManager> player = makeRef<VUZAnimationManager>();
    RefPtr<Sprite> sprite = Sprite::create();
};

TEST(BatchNodes, EachSceneFetchesItsFramesOnItsOwnNoticeOnly) {
    support::Stage stage;
    const SpriteFrame* first = enter("dot.png");
    BatchScene outer("outer.batchsandove"), inner("inner.batchsandove");
    outer.root->addChild(inner.root);
    RefPtr<Sprite> unnamed = Sprite::createWithTexture(blank(2));
    outer.root->addChild(unnamed);
    const SpriteFrame* before = unnamed->getSpriteFrame();

    // The cache now answers with this frame while both sprites still hold the first, so a changed
    // pointer shows that a notice was acted on.
    const SpriteFrame* merged = enter("dot.png");
    auto* manager = VUZBatchNodeManager::getInstance();
    manager->dispatchEvent("outer.batchsandove");
    EXPECT_EQ(outer.sprite->getSpriteFrame(), merged);
    EXPECT_EQ(inner.sprite->getSpriteFrame(), first);  // the nested scene waits for its own notice
    EXPECT_EQ(unnamed->getSpriteFrame(), before);
    manager->dispatchEvent("inner.batchsandove");
    EXPECT_EQ(inner.sprite->getSpriteFrame(), merged);
    manager->dispatchEvent("nobody.batchsandove");

    // Only the first root counts.
    auto* batch = static_cast<VUZBatchNode*>(outer.root->getBatchNode());
    RefPtr<VUZAnimationManager> other = makeRef<VUZAnimationManager>();
    other->setVUZFileName("other.batchsandove");
    // The batch must go on answering to "outer.batchsandove": the "other" notice leaves the sprite
    // on merged although later is already cached.
    batch->setRootNode(inner.root.get(), other.get());
    const SpriteFrame* later = enter("dot.png");
    manager->dispatchEvent("other.batchsandove");
    EXPECT_EQ(outer.sprite->getSpriteFrame(), merged);
    manager->dispatchEvent("outer.batchsandove");
    EXPECT_EQ(outer.sprite->getSpriteFrame(), later);

    // A freed scene no longer listens.
    outer.root->removeAllChildren();
    // The player and the sprite are still held here, so it is the end of the root that must end
    // the listening.
    outer.root = nullptr;
    manager->dispatchEvent("outer.batchsandove");
}

}  // namespace
}  // namespace sandove
