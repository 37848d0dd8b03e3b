#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/AddBubbleFlight.h"
#include "bubble/level/powers/GamePowerController.h"

void GamePowerController::addBubble(int count, const std::function<void()>& done) {
    // TODO(wire): GTCustomIntMgr::alter(16, 1, true)
    // TODO(wire): Sound::playEffect "sg_addBubble.mp3"
    playAddBubbleFlight(count, _gameLayer->getShootWorldPosForUI(), [level = engine::WeakRef(_gameLayer), done] {
        if (!level || !level->isRunning()) return;
        // TODO(wire): Sound::playEffect "sg_1260_explode.mp3"
        // TODO(wire): MShooterUI::setStepCount(getStepCount() + count), refreshShootLabelNum, pushBubble
        if (done) done();
    });
}
