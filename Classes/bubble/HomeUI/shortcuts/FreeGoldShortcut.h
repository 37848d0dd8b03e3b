#pragma once

#include "bubble/HomeUI/home/HomeBtnProtocol.h"
#include "bubble_sdk/Utils/ui/QCoreBtnScale.h"

/// The home shortcut to free gold. It shows while today's videos for gold are not all collected.
class FreeGoldShortcut : public QCoreBtnScale, public HomeBtnProtocol {
public:
    static FreeGoldShortcut* create() { return engine::create<FreeGoldShortcut>(); }

    bool isShow() override;
    void onClick(engine::Ref* sender, engine::Control::EventType event);

    void onNodeLoaded(engine::Node* node, sandove::NodeLoader* loader) override;
};

using FreeGoldShortcutLoader = sandove::LoaderOf<FreeGoldShortcut>;
