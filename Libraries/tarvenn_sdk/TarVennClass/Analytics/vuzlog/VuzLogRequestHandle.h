#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"

namespace engine {
struct HttpResponse;
}

namespace vuzlog {

class VuzEventQueue;

/// Writes one batch of the cloud log's events to the logging service ([services] "cloud_logging", path
/// "/v2/entries:write", project [VuzGoolgLog] "project_id") and reads the reply's status: 200 and 400 end the batch,
/// anything else sends the queue to the store. Requests are numbered across launches. Main thread, and the pause.
class VuzLogRequestHandle {
public:
    static constexpr const char* kPath = "/v2/entries:write";

    static void initInSingleThread();
    /// Sends every queued event, or nothing when the service or the project is unset; ends the flush either way.
    static void sendEvent(VuzEventQueue& queue);

    /// The request body, and the ids of the events that it carries.
    static void _makeEventListToSendData(const EventList& events, std::string& body, std::set<uint32_t>& ids);
    static void _onRequestCompleted(const engine::HttpResponse& response, std::shared_ptr<std::set<uint32_t>> ids);

private:
    static void _send(VuzEventQueue& queue);

    static std::string _projectId;
    static std::string _url;
    static rapidjson::Document _document;
    static std::atomic<int32_t> _requestIdx;
};

}  // namespace vuzlog
