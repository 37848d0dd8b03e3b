#pragma once

#include "bubble/board/BsElmBase.h"

/// The butterfly is set free when its bubble bursts. Once the board is at rest it flies to another bubble and bursts
/// that one's group, however small.
class BsElm00050 : public BsElmBase {
public:
    static constexpr int kKind = 50;
    static constexpr int kFlightAction = 7;

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    static constexpr int kNoPreset = -1;

    void _invoke(BsEventReturn& answer);
    void _onCustom(const BSE_Custom_Data& call, float time, BsEventReturn& answer);
    void _flyAnim(BsEventReturn& answer, float screenMoveTime, float time);
    void _arrive(const BsBubbleObj& target, float time, BsEventReturn& answer) const;
    const BsBubbleObj* _pickTarget(int presetGrid) const;
    engine::Vec2 _pickExit(const engine::Vec2& start) const;

    bool _released = false;
    int _presetGrid = kNoPreset;  ///< the goal of its first flight
};
