#pragma once

#include <thread>

#include "AdWorthFixture.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventDataUtils.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

/// The value-event manager over files that a test writes, reloaded as a hot update reloads it.
class ValueEventFixture : public AdWorthFixture {
protected:
    explicit ValueEventFixture(const std::string& extra = "") : AdWorthFixture(extra) {}

    /// The manager over this file, built now.
    ad::event::AdWorthEventUtils& load(const std::string& file) {
        support::writeAsset(ad::event::AdWorthEventUtils::kConfigFile, file);
        return *ad::event::AdWorthEventUtils::getInstance();
    }

    /// The file replaced by a hot update, and the manager after it reloaded on the main thread.
    void hotUpdate(const std::string& file, bool completed = true,
                   const char* path = ad::event::AdWorthEventUtils::kConfigFile) {
        support::writeAsset(ad::event::AdWorthEventUtils::kConfigFile, file);
        auto& ends = TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd;
        std::thread worker([&] { ends({.success = completed, .changedPaths = {"other.json", path}}); });
        worker.join();
        support::step();
    }

    /// A file of one event, number 7, with these conditions and platform, other members and condition_config.
    static std::string oneEvent(const std::string& members, const std::string& conditions = "{}",
                                const std::string& platform = R"({"facebook": {}})",
                                const std::string& conditionConfig = "{}") {
        return R"({"version": "9.2.2", "extras": {"condition_config": )" + conditionConfig +
               R"(}, "events": {"7": {"conditions": )" + conditions + R"(, "sendPlatform": )" + platform +
               (members.empty() ? "" : ", " + members) + "}}}";
    }

    static ad::event::AdWorthEventDataUtils& data() { return *ad::event::AdWorthEventDataUtils::getInstance(); }
};
