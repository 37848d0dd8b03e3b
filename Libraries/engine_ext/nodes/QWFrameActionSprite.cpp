/*
 * Shows numbered frames from the shared cache: prefix "run_" and index 3 give "run_3.png".
 */
#include "engine_ext/nodes/QWFrameActionSprite.h"

#include "engine/render/SpriteFrameCache.h"

void QWFrameActionSprite::setFrameIndex(int index) {
    _index = index;
    setSpriteFrame(engine::SpriteFrameCache::getInstance()->findSpriteFrame(_prefix + std::to_string(index) + ".png"));
}
