#pragma once

#include <string>

#include "bubble/board/view/BsElmAnimNode.h"

/// The look of a kind that turns into others: an idle, and a puff when a blast or a group beside it changes it.
class BsElmTransformer_Anim : public BsElmAnimNode {
public:
    struct Look {
        const char* scene;
        const char* idle;
        bool randomIdle;     ///< `idle` is a prefix of timelines to pick from
        const char* effect;  ///< for explosions and groups beside it
        bool effectOnlyWhenChanged;
        bool fallSound;
    };

    explicit BsElmTransformer_Anim(const Look& look) : _look(look) {}

    void onElementBinded(BsElementObj* element) override;
    void onEventResponsed(BsElementObj* element, BsEventType type, float time, const BsValue& data,
                          const BsEventReturn& answer) override;

private:
    Look _look;
};
