#pragma once

#include <string_view>

#include "bubble/board/BsElmBase.h"

/// The move piece on a bubble. When its bubble is matched or exploded it flies to the move counter and changes the
/// moves left by what its style says.
class BsElm10020 : public BsElmBase {
public:
    static constexpr int kKind = 10020;
    static constexpr char kStyle[] = "风格";
    static constexpr char kMinusThree[] = "减3";
    static constexpr char kPlusThree[] = "加3";
    static constexpr char kPlusFive[] = "加5";
    static constexpr char kPlusOne[] = "加1";
    static constexpr char kTimer[] = "add-step";
    /// Seconds of its flight to the counter.
    static constexpr float kFlight = 1.5f;

    /// The change of moves that a style stands for; 0 for any other text.
    static int deltaOf(std::string_view style);

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;

private:
    bool _triggered = false;
    int _delta = 0;
};
