#pragma once

#include "bubble/board/BsElmBase.h"

/// The cloud launcher. Every round it picks two bubbles, and a second later they are under clouds.
class BsElm00035 : public BsElmBase {
public:
    /// The bubbles that a timer is to cover; none for any timer but the launcher's.
    static std::vector<int> targetsOf(const std::string& timer, const BsValueMap& params);

    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    void _generateClouds(BsEventReturn& answer) const;
    void _placeClouds(const BSE_Timer_Data& timer, BsEventReturn& answer) const;
};
