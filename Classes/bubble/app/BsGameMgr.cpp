/*
 * Makes the scene once, and puts it in the director's hands before starting its loading steps.
 */
#include "bubble/app/BsGameMgr.h"

#include "engine/scene/Director.h"

BsGameMgr* BsGameMgr::getInstance() {
    static auto* instance = new BsGameMgr;
    return instance;
}

void BsGameMgr::run() {
    if (_scene) return;
    _scene = BsGameScene::create();
    engine::Director::getInstance()->replaceScene(_scene.get());
    _scene->start();
}
