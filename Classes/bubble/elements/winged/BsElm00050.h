#pragma once

#include "bubble/elements/winged/BsElmFlyer.h"

/// The butterfly is set free when its bubble bursts. Once the board is at rest it flies to another bubble and bursts
/// that one's group, however small.
class BsElm00050 : public BsElmFlyer {
public:
    static constexpr int kKind = 50;

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    static constexpr int kNoPreset = -1;

    void _invoke(BsEventReturn& answer);
    void _onCustom(const BSE_Custom_Data& call, float time, BsEventReturn& answer);
    void _flyAnim(BsEventReturn& answer, float screenMoveTime, float time, int presetGrid);
    void _arrive(const BsBubbleObj& target, float time, BsEventReturn& answer) const;

    bool _released = false;
    int _presetGrid = kNoPreset;  ///< the goal of its first flight
};
