/*
 * Measures how long the main thread is held up while the controller installs an update of 2,000
 * small files. A local HTTP server on its own thread answers a POST with the instructions and a
 * GET with the content of one file. Meanwhile the main thread runs frames until the controller is
 * no longer busy, and the longest of them is set against a reference frame.
 */
#include <httplib.h>

#include "base/Md5.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"

using base::Json;

namespace {

constexpr int kFiles = 2000;

/// Each file's content is its id.
std::string instructions(const std::string& server) {
    Json::Array adds, downloads;
    for (int i = 0; i < kFiles; ++i) {
        const std::string id = std::to_string(i);
        adds.push_back(Json::Object{{"file_assetId", id}, {"config_path", "/patched/" + id}});
        // As the content is the id, the checksum of the id is that of the download: "/7" is
        // answered with "7", and md5Hex("7") matches it.
        downloads.push_back(Json::Object{{"file_id", id}, {"url", server + "/" + id}, {"md5", base::md5Hex(id)}});
    }
    const Json patch =
        Json::Object{{"patch_name", "big"}, {"to_version", 1}, {"add", adds}, {"file_download_list", downloads}};
    const Json settings = Json::parse(R"([{"id": "k", "key_value": [{"key": "n", "value": "1", "type": "int"}]}])");
    return Json(Json::Object{{"patch", Json::Array{patch}}, {"key_value", settings}}).dump();
}

/// The seconds of the main thread's longest frame, in which it steps the scheduler and looks for an asset.
double longestFrameOfAnUpdate(const std::string& server) {
    TRHotUpdate::HotUpdateController controller({server});
    // The first step describes the install. It opens the stores, which a game has open by then.
    engine::Scheduler::getInstance()->update(0);
    std::chrono::duration<double> longest{};
    bool patched = false;
    // The pause sits in the loop's last clause, outside the measured span.
    for (bool busy = true; busy; std::this_thread::sleep_for(std::chrono::milliseconds(16))) {
        // Read before the step, so that one more step and one more look for the file follow once
        // the controller has become idle.
        busy = controller.isBusy();
        const auto start = std::chrono::steady_clock::now();
        engine::Scheduler::getInstance()->update(1.0f / 60);
        // Ids run from 0 to 1999, so this is the last file of the list. Only the answer of the
        // final frame counts.
        patched = engine::FileUtils::getInstance()->isFileExist("patched/1999");
        longest = std::max<decltype(longest)>(longest, std::chrono::steady_clock::now() - start);
    }
    // If the file never appeared, the infinite time breaks the upper bound; otherwise an update
    // that did nothing would pass as a fast one.
    return patched ? longest.count() : INFINITY;
}

const bench::Figure wait(
    "the main thread's longest wait while 2,000 files update, in reference frames", bench::atMost(1), [] {
        // Taken before the server and the update start, so that they don't slow the frame used as
        // the measure.
        const double referenceFrame = bench::referenceFrameSeconds();
        httplib::Server server;
        // Binding picks a free port and returns it, so the address is known before the listener
        // runs.
        const std::string address = "http://127.0.0.1:" + std::to_string(server.bind_to_any_port("127.0.0.1"));
        server.Post(".*", [&](const auto&, auto& response) { response.body = instructions(address); });
        server.Get(".*", [](const auto& request, auto& response) { response.body = request.path.substr(1); });
        const std::jthread listener([&] { server.listen_after_bind(); });
        const double longest = longestFrameOfAnUpdate(address);
        // Ends the listener's loop. The thread is joined when it goes out of scope, and that join
        // would wait for as long as the server listened.
        server.stop();
        return longest / referenceFrame;
    });

}  // namespace
