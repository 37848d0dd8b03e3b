#pragma once

#include <optional>
#include <set>

#include "bubble/elements/bombs/BsElmBomb.h"

/// Chain lightning jumps from bubble to bubble, upwards where it can. Another of its kind takes over the jumps that are
/// left.
class BsElm00038 : public BsElmBomb {
private:
    void goOff(BsEventType type, float time, const BsValue& data, BsEventReturn& answer) override;
    void _generateSkillsEventList(float time, std::vector<BsEvent>& events) const;
    std::optional<engine::Vec2> _nextCell(const engine::Vec2& from, const std::set<const BsBubbleObj*>& visited) const;

    int _jumps = 4;
};
