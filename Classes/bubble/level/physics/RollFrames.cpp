#include "bubble/level/physics/RollFrames.h"

#include <cmath>

#include "engine/render/SpriteFrameCache.h"

void RollFrames::load(const std::vector<std::string>& frameNames, float radius) {
    _circumference = 2 * engine::kPi * radius;
    _shown = -1;
    _frames.clear();
    for (const std::string& name : frameNames) {
        if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) _frames.push_back(frame);
    }
}

void RollFrames::rollTo(float y, engine::Sprite* sprite) {
    if (!_startY || _frames.empty()) return;
    const float turns = (*_startY - y) / _circumference;
    // A radius of 0 (or a distance of no number) gives turns that are no number: the frame stays as it is, where a
    // cast of it would pick no frame of the list.
    if (!std::isfinite(turns)) return;
    const int index = static_cast<int>(std::lround(glm::fract(turns) * static_cast<float>(_frames.size() - 1)));
    if (std::exchange(_shown, index) != index) sprite->setSpriteFrame(_frames[index]);
}
