/*
 * Looks up a skin's rolling frame names in the engine's frame cache, in the order the skin lists
 * them.
 */
#include "bubble/app/config/ColorBubbleConfig.h"
#include "engine/render/SpriteFrameCache.h"

void ColorBubbleConfig::getSpriteFrame(BsBubColor c1, BsBubColor c2, std::vector<engine::SpriteFrame*>& out) const {
    for (const std::string& name : _skin(c1, c2).rollFrames) {
        out.push_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    }
}
