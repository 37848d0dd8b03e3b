#pragma once

#include "bubble/board/view/BsElmAnimNode.h"

/// The chains around a bubble, of one to three layers, as they are shown on the tilted table.
class BsElmPhysic_00054_Anim : public BsElmAnimNode {
public:
    static BsElmPhysic_00054_Anim* create(BsBoard* board, BsBoardLayerInterface* boardLayer) {
        return engine::create<BsElmPhysic_00054_Anim>(board, boardLayer);
    }

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;
    void onSkinsChanged() override;

private:
    void _playBreak();
};
