#include "bubble/shooter/ShootBubble_Booster.h"

#include "audio/Sound.h"
#include "bubble/board/BsBoard.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"

using namespace engine;

QCoreLayer* ShootBubble_Booster::_addScene(Node* parent, const std::string& name, const std::string& timeline) {
    QCoreLayer* scene = QCoreLayer::Layer(name);
    if (!scene) scene = QCoreLayer::standIn(name);
    parent->addChild(scene);
    if (!timeline.empty()) scene->playAnim(timeline);
    return scene;
}

void ShootBubble_Booster::_playArmSound() {
    Sound::shared()->playEffect("sfx_bubble_pop_03.mp3");
}

Sequence* ShootBubble_Booster::_flightTo(const Path& path, const Vec2& grid) {
    constexpr float kSpeed = 3400;
    const Vec2 target = _gridToParent(grid);
    stopAllActions();
    setPosition(path.front().a);
    return Sequence::create(MoveTo::create(glm::distance(path.front().a, target) / kSpeed, target),
                            ScaleTo::create(kGrowTime, 1));
}

void ShootBubble_Booster::_explode(int bubbleId, float delay, BsValue payload) const {
    _board->pushEvent({bubbleId, BsEventType::Explode, _board->getTime() + delay, std::move(payload)});
}

// A negative colour, which only a damaged level gives, is read as none: as a bit set it would share a bit with every
// colour, and a rainbow flood would run through it into every group around.
int ShootBubble_Booster::_colorAt(int gridIndex) const {
    const BsBubbleObj* bubble = _board->findBubble(gridIndex);
    return bubble ? std::max(bubble->getColor(), 0) : 0;
}
