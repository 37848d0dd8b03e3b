#include <filesystem>
#include <limits>

#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaskPool.h"
#include "host/DesktopJava.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"

namespace {

/// The cloud log on, with a token service that cannot be reached, so that every event is queued and stored.
void switchTheCloudLogOn() {
    auto* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + "bench_assets/";
    std::filesystem::create_directories(folder);
    files->writeStringToFile("version = 3\n[VuzGoolgLog]\ntype = logging_all\n", folder + "app.txt");
    files->addSearchPath(folder, true);
}

const bench::Figure send("sending an event, in reference frames", bench::atMost(0.1), [] {
    const double referenceFrame = bench::referenceFrameSeconds();
    host::installDesktopJava();
    switchTheCloudLogOn();
    auto* analytics = vuzAnalytics::VuzGoogleAnalytics::getInstance();
    if (!vuzlog::confirmLoggingState()) return std::numeric_limits<double>::infinity();
    const vuzAnalytics::VuzGoogleAnalytics::StringProperties properties{{"level", "12"}, {"result", "win"}};
    int sent = 0;
    const double seconds = bench::secondsPerCall([&] {
        analytics->onVuzANACustomEvent("LevelResult", properties);
        // Now and then a frame passes, in which the queue moves to the store, as it would in a game.
        if (++sent % vuzlog::VuzEventLogger::kFlushThreshold == 0) engine::Scheduler::getInstance()->update(0);
    });
    engine::TaskPool::getInstance()->waitUntilIdle(engine::TaskPool::Queue::Other);
    return seconds / referenceFrame;
});

}  // namespace
