#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogRequestHandle.h"

#include <map>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/Numbers.h"
#include "engine/net/HttpClient.h"
#include "kvstore/Store.h"
#include "tarvenn_sdk/TarVennClass/Analytics/VuzGoogleAnalytics.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventLogger.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzEventQueue.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogTokenHandle.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

namespace vuzlog {

namespace {

constexpr const char* kSendCountKey = "vuz_google_send_count";
constexpr int kStatusOk = 200;
constexpr int kStatusUnauthorized = 401;

/// Replies on which the batch is discarded as unusable.
bool dropsBatch(int status) {
    return status == 400;
}

void report(const std::string& name, const std::map<std::string, std::string>& properties) {
    vuzAnalytics::VuzGoogleAnalytics::getInstance()->_onVuzANACustomEvent(name, properties);
}

rapidjson::Value text(const std::string& value, rapidjson::Document::AllocatorType& allocator) {
    return rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator);
}

}  // namespace

std::string VuzLogRequestHandle::_projectId;
std::string VuzLogRequestHandle::_url;
rapidjson::Document VuzLogRequestHandle::_document(rapidjson::kObjectType);
std::atomic<int32_t> VuzLogRequestHandle::_requestIdx{0};

void VuzLogRequestHandle::initInSingleThread() {
    const auto* config = TarvennAppConfig::getInstance();
    _projectId = config->getLoggingProjectId();
    TRASSERT(!_projectId.empty(), "projectId不可以为空! 请检查app.txt");
    TRASSERT(_projectId.find('#') == std::string::npos, "projectId有误,注释和代码不可以写在同一行");
    if (const std::string host = config->getLoggingHost(); !host.empty()) _url = host + kPath;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("resource");
    writer.StartObject();
    writer.Key("type");
    writer.String("generic_node");
    writer.Key("labels");
    writer.StartObject();
    writer.Key("project_id");
    writer.String(_projectId.c_str(), static_cast<rapidjson::SizeType>(_projectId.size()));
    writer.EndObject();
    writer.EndObject();
    writer.EndObject();
    _document.Parse(buffer.GetString());

    _requestIdx = logStore()->getInt32(kSendCountKey).value_or(0);
}

void VuzLogRequestHandle::sendEvent(VuzEventQueue& queue) {
    _send(queue);
}

void VuzLogRequestHandle::_send(VuzEventQueue& queue) {
    // With no service or no project nothing is sent, and the events wait in the queue.
    if (_projectId.empty() || _url.empty()) {
        VuzEventLogger::isFlushing = false;
        return;
    }
    // Stops at the highest int, as the other stored counts do, where a stored count there wrapped below zero.
    int32_t before = _requestIdx.load();
    int32_t index = 0;
    do {
        index = base::addedToCount(before, 1, "cloud log uploads");
    } while (!_requestIdx.compare_exchange_weak(before, index));
    logStore()->setInt32(kSendCountKey, index);
    // Reported before the queue is read: the report may itself be queued.
    report("VGL_SendToServer_Start", {{"size", std::to_string(queue.size() + 1)}, {"idx", std::to_string(index)}});

    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = _url;
    request.headers = {"Authorization: Bearer " + VuzLogTokenHandle::getToken(), "Content-Type: application/json"};
    auto ids = std::make_shared<std::set<uint32_t>>();
    std::string body;
    _makeEventListToSendData(queue.getNowEventList(), body, *ids);
    request.body = body.substr(0, body.find('\0'));
    engine::HttpClient::getInstance()->send(
        std::move(request), [ids](const engine::HttpResponse& response) { _onRequestCompleted(response, ids); });
}

void VuzLogRequestHandle::_makeEventListToSendData(const EventList& events, std::string& body,
                                                   std::set<uint32_t>& ids) {
    rapidjson::Document document;
    document.CopyFrom(_document, document.GetAllocator());
    auto& allocator = document.GetAllocator();
    rapidjson::Value entries(rapidjson::kArrayType);
    for (const EventPtr& event : events) {
        ids.insert(event->id());
        const rapidjson::Document& payload = event->document();
        // A stored entry that did not parse is left out, but ends with the batch like the others.
        if (!payload.IsObject()) continue;
        rapidjson::Value entry(rapidjson::kObjectType);
        entry.AddMember("jsonPayload", rapidjson::Value(payload, allocator), allocator);
        for (const char* member : {"timestamp", "insertId"}) {
            if (const auto found = payload.FindMember(member); found != payload.MemberEnd()) {
                entry.AddMember(rapidjson::StringRef(member), rapidjson::Value(found->value, allocator), allocator);
            }
        }
        entries.PushBack(entry, allocator);
    }
    document.AddMember("entries", entries, allocator);
    document.AddMember("logName", text("projects/" + _projectId + "/logs/events", allocator), allocator);
    body = stringifyRapidJsonDoc(document);
}

void VuzLogRequestHandle::_onRequestCompleted(const engine::HttpResponse& response,
                                              std::shared_ptr<std::set<uint32_t>> ids) {
    const int status = response.status;
    const std::map<std::string, std::string> properties{{"idx", std::to_string(_requestIdx.load())},
                                                        {"code", std::to_string(status)},
                                                        {"size", std::to_string(ids->size())}};
    auto* logger = VuzEventLogger::getInstance();
    if (status == kStatusOk || dropsBatch(status)) {
        logger->deleteEvents(std::make_unique<std::set<uint32_t>>(std::move(*ids)));
    } else {
        if (status == kStatusUnauthorized) VuzLogTokenHandle::updateToken();
        logger->saveEventsToFile();
    }
    report(status == kStatusOk ? "VGL_SendToServer_Succeed" : "VGL_SendToServer_Failed", properties);
    VuzEventLogger::isFlushing = false;
}

}  // namespace vuzlog
