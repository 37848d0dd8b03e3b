/*
 * Counts a revival and plays the flight at once, but adds the balls to the shooter's steps only on
 * arrival.
 */
#include "audio/Sound.h"
#include "bubble/GameCounters/GTCustomIntMgr.h"
#include "bubble/level/BsGameLayer.h"
#include "bubble/level/powers/AddBubbleFlight.h"
#include "bubble/level/powers/GamePowerController.h"
#include "bubble/shooter/MShooterUI.h"

void GamePowerController::addBubble(int count, const std::function<void()>& done) {
    GTCustomIntMgr::getInstance()->alter(GTCustomIntMgr::kRevivals, 1, true);
    Sound::shared()->playEffect("sg_addBubble.mp3");
    playAddBubbleFlight(count, _gameLayer->getShootWorldPosForUI(), [level = engine::WeakRef(_gameLayer), count, done] {
        // The flight belongs to the running scene and may outlast the level, hence the weak
        // reference and no use of the controller itself in here.
        if (!level || !level->isRunning()) return;
        Sound::shared()->playEffect("sg_1260_explode.mp3");
        MShooterUI* queue = level->getShooterUI();
        queue->setStepCount(queue->getStepCount() + count);
        queue->refreshShootLabelNum();
        queue->pushBubble({});
        if (done) done();
    });
}
