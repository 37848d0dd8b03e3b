/*
 * Builds the actions that a coin goes through, from popping up to landing, for the bursts that
 * call it. It keeps no state: all timing comes from the arguments.
 */
#include "bubble/HomeUI/gold/CoinFlight.h"

#include "audio/Sound.h"
#include "engine/actions/Actions.h"

using namespace engine;

namespace {

void playArrivalSound() {
    Sound::shared()->playEffect("sg_a_15.mp3", 0);
}

}  // namespace

QCoreLayer* CoinFlight::spinner(const Node* coin) {
    // The cast also gives null when the first child is of another class.
    return coin->getChildren().empty() ? nullptr : dynamic_cast<QCoreLayer*>(coin->getChildren().front().get());
}

void CoinFlight::popIn(Node* coin) {
    constexpr float kSeconds = 0.2f;
    coin->setScale(0);
    coin->setOpacity(0);
    coin->runAction(Spawn::create(ScaleTo::create(kSeconds, 1), FadeIn::create(kSeconds)));
}

void CoinFlight::fly(Node* coin, float wait, Vec2 start, Vec2 target, float speed, std::function<void()> onArrival) {
    const Vec2 from = coin->getParent()->convertToNodeSpace(start);
    const Vec2 to = coin->getParent()->convertToNodeSpace(target);
    // The coin moves from where it stands; `start` only sets the duration, so 500 points at speed
    // 1000 take half a second. The callback comes last, so it may remove the coins.
    coin->runAction(Sequence::create(
        DelayTime::create(wait), EaseBackIn::create(MoveTo::create(glm::distance(from, to) / speed, to)),
        Hide::create(), CallFunc::create(playArrivalSound), CallFunc::create(std::move(onArrival))));
}
