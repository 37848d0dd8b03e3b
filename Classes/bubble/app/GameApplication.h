#pragma once

#include "engine/scene/Application.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennDelegate.h"

/// The game's application object: it starts every service at launch, and passes the lifecycle on to them. The engine's
/// default surface (RGBA 8888, depth 24, stencil 8) is the one that the game needs.
class GameApplication : public engine::Application, public TarvennDelegate {
public:
    /// The platform store's key for the player's A/B group.
    static constexpr const char* kUserGroupKey = "user_group_levels";

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;

    bool isAdInitDelayed() override { return true; }
    float getAdInitDelaySeconds() override { return 30; }
};
