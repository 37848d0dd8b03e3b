#pragma once

#include "bubble/board/BsElmBase.h"

/// The story target: it covers three or seven cells by its area (others keep the cells of its kind), and is freed
/// when it falls or an explosion reaches it.
class BsElmPhysic_30001 : public BsElmBase {
public:
    static constexpr char kAreaParam[] = "区域";
    static constexpr char kThreeCells[] = "3块";
    static constexpr char kSevenCells[] = "7块";

    void onInit(BsElementObj* element, const BsValueMap& params, BsPropertyOverride& overrides) override;
    BsEventReturn processEvent(BsEventType type, float time, const BsValue& data) override;
};
