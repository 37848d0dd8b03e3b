// The value-event file, read by the value-event manager as a hot update makes it read a new one, and each event's
// conditions tried.

#include "engine/core/Scheduler.h"
#include "support/fuzz/FuzzFiles.h"
#include "tarvenn_sdk/TarVennClass/ad_worth/AdWorthEventUtils.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

using ad::event::AdWorthEventUtils;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeAsset(AdWorthEventUtils::kConfigFile, {reinterpret_cast<const char*>(data), size});
    AdWorthEventUtils* events = AdWorthEventUtils::getInstance();
    TRHotUpdate::HotUpdateController::getInstance()->onHotUpdateEnd(
        {.success = true, .changedPaths = {AdWorthEventUtils::kConfigFile}});
    engine::Scheduler::getInstance()->update(0);
    for (int index = 0; index < int(events->getEventCount()) && index < 50; ++index) {
        events->getEventResult(index);
        events->getEventHasBeSent(index);
    }
    engine::drainAutoreleasePool();
    return 0;
}
