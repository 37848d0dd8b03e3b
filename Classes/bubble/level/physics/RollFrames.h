#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

/// Makes a sprite look as if it rolled down the table: its frames cycle once for each circumference travelled.
class RollFrames {
public:
    /// Frames that are not loaded are left out.
    void load(const std::vector<std::string>& frameNames, float radius);
    void start(float y) { _startY = y; }
    /// Does nothing before `start`.
    void rollTo(float y, engine::Sprite* sprite);

private:
    std::vector<engine::RefPtr<engine::SpriteFrame>> _frames;
    float _circumference = 1;
    std::optional<float> _startY;
    int _shown = -1;
};
