#include "bubble/HomeUI/guides/LevelGuide.h"

#include "bubble/level/BsGameLayer.h"
#include "bubble_sdk/Utils/GetText.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "engine/text/Label.h"

namespace {

/// Takes another node off the stage when it leaves the stage itself, and goes once that node has left on its own, so
/// that a popup opened many times in one level leaves nothing behind.
class Tether : public engine::Node {
public:
    explicit Tether(engine::Node* follower) : _follower(follower) {}

    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
    }

    void onExit() override {
        Node::onExit();
        if (const auto follower = _follower.lock()) follower->removeFromParent();
    }

    void update(float) override {
        const auto follower = _follower.lock();
        // The follower may be shown a little after it was tied.
        if (follower && follower->isRunning()) {
            _followerShown = true;
        } else if (!follower || _followerShown) {
            removeFromParent();
        }
    }

private:
    engine::WeakRef<engine::Node> _follower;
    bool _followerShown = false;
};

}  // namespace

void leaveWithLevel(engine::Node* node, engine::Node* level) {
    if (level) level->addChild(engine::makeRef<Tether>(node));
}

bool LevelGuide::initWithTip(BsGameLayer* layer, const std::string& sceneName, int textId) {
    _tip = QCoreLayer::Layer(sceneName);
    if (!_tip || !Layer::init()) return false;
    _gameLayer = layer;
    leaveWithLevel(this, layer);
    addChild(_tip);
    CoreFunc::smartScaleHeightNoContentSize(_tip->getOutletByName("controlNode"));
    _tip->setOutletText("lb1", GetText::shared()->getStrByID(textId));
    return true;
}

void LevelGuide::end() {
    const engine::RefPtr keepAlive(this);
    if (const Action onEnd = std::exchange(_onEnd, nullptr)) onEnd();
    removeFromParent();
}
