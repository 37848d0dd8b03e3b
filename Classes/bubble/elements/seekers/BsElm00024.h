#pragma once

#include "bubble/board/BsElmBase.h"

/// The blaster. It swallows the shot that hits it and, once the board is quiet, fires at every visible bubble of that
/// colour. Set off by a blast, it draws a colour.
class BsElm00024 : public BsElmBase {
public:
    /// Board units a second.
    static constexpr float kProjectileSpeed = 500;

    BsElm00024() = default;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

protected:
    /// For a kind that fires the same way at another speed.
    explicit BsElm00024(float speed) : _speed(speed) {}

private:
    void _swallow(float time, const BsValue& data, BsEventReturn& answer);
    void _fire(float time, BsEventReturn& answer);
    int _randomVisibleColor() const;
    void _generateSkillsEventList(float time, int grid, int color, std::vector<BsEvent>& events) const;

    float _speed = kProjectileSpeed;
    bool _triggered = false;
    int _color = 0;
};
