#pragma once

#include "bubble/board/BsElmBase.h"

/// The hungry bird. It swallows three shots that land against it and flies off full; it flies off hungry when its
/// bubble falls.
class BsElm10010 : public BsElmBase {
public:
    static constexpr int kMeals = 3;
    /// The attribute that tells the shooter a landing ends at this bubble.
    static constexpr char kBreakCollision[] = "中断碰撞";
    /// Seconds that a swallowed shot takes to reach the beak.
    static constexpr float kSwallow = 0.3f;
    /// How long the view stays for its flight when full, and when falling.
    static constexpr float kFullFlight = 10;
    static constexpr float kFallFlight = 12;

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _eat(float time, const BsValue& data, BsEventReturn& answer);

    int _meals = kMeals;
};
