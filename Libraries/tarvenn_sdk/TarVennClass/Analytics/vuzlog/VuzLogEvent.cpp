#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogEvent.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/BoundedJson.h"
#include "base/Clock.h"
#include "kvstore/Store.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLog.h"
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

namespace vuzlog {

namespace {

constexpr const char* kCounterKey = "vuz_google_log_count";

using Allocator = rapidjson::Document::AllocatorType;

void addString(rapidjson::Value& object, const std::string& key, const std::string& value, Allocator& allocator) {
    object.AddMember(rapidjson::Value(key.c_str(), static_cast<rapidjson::SizeType>(key.size()), allocator),
                     rapidjson::Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), allocator),
                     allocator);
}

/// Whole numbers in decimal, others as "%f"; the whole part saturates at the ends of a 32-bit int.
std::string numberText(double number) {
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    const auto whole = static_cast<int32_t>(std::isnan(number) ? 0 : std::clamp(std::trunc(number), kLowest, kHighest));
    if (number - whole == 0) return std::to_string(whole);
    char text[512] = {};
    std::snprintf(text, sizeof text, "%f", number);
    return text;
}

std::string valueText(const base::Json& value) {
    switch (value.type()) {
        case base::Json::Type::Number: return numberText(value.asDouble());
        case base::Json::Type::Bool: return value.asBool() ? "1" : "0";
        case base::Json::Type::String: return value.asString();
        default: return {};
    }
}

}  // namespace

uint32_t VuzLogEvent::counter = 0;
std::mutex VuzLogEvent::_counterMutex;
std::string VuzLogEvent::_userId;
std::string VuzLogEvent::_appver;
std::string VuzLogEvent::_userGroup;
std::string VuzLogEvent::_packageName;
std::string VuzLogEvent::_platform;

void VuzLogEvent::initInSingleThread() {
    _userId = TarvennFile::getInstance()->getRandomUUID();
    _appver = std::to_string(TarvennPlatform::getAppVersion());
    _userGroup = std::to_string(TarvennSdk::getInstance()->getUserGroup());
    _packageName = TarvennPlatform::getPackageName();
    _platform = "Android";
    const std::lock_guard lock(_counterMutex);
    counter = logStore()->getUInt32(kCounterKey).value_or(0);
}

uint32_t VuzLogEvent::_nextId() {
    ++counter;  // wraps from the largest value to 0
    logStore()->setUInt32(kCounterKey, counter);
    return counter;
}

VuzLogEvent::VuzLogEvent(rapidjson::Document&& document) {
    const std::lock_guard lock(_counterMutex);
    _id = _nextId();
    _document.Swap(document);
    auto& allocator = _document.GetAllocator();
    addString(_document, "local_time", vuzlog::generateLocalTime(), allocator);
    addString(_document, "vuz_idx", std::to_string(_id), allocator);
    addString(_document, "time", std::to_string(base::WallClock::nowSeconds()), allocator);
    addString(_document, "user_id", _userId, allocator);
    addString(_document, "ver", _appver, allocator);
    addString(_document, "pkg_n", _packageName, allocator);
    addString(_document, "group", _userGroup, allocator);
    addString(_document, "plt", _platform, allocator);
}

VuzLogEvent::VuzLogEvent(const std::string& name, const Properties& properties) {
    const std::lock_guard lock(_counterMutex);
    _id = _nextId();
    _document.SetObject();
    addString(_document, "event_name", name, _document.GetAllocator());
    addString(_document, "vuz_idx", std::to_string(_id), _document.GetAllocator());
    _changeJson11ToRapidjson(properties, _document);
}

VuzLogEvent::VuzLogEvent(uint32_t id) : _id(id) {}

void VuzLogEvent::_changeJson11ToRapidjson(const Properties& properties, rapidjson::Document& document) {
    for (const auto& [key, value] : properties) addString(document, key, valueText(value), document.GetAllocator());
}

std::shared_ptr<VuzLogEvent> VuzLogEvent::makeEvent(const std::string& name) {
    return makeEvent(name, {});
}

std::shared_ptr<VuzLogEvent> VuzLogEvent::makeEvent(const std::string& name,
                                                    const std::map<std::string, std::string>& properties) {
    rapidjson::Document document;
    document.SetObject();
    addString(document, "event_name", name, document.GetAllocator());
    for (const auto& [key, value] : properties) addString(document, key, value, document.GetAllocator());
    return std::make_shared<VuzLogEvent>(std::move(document));
}

std::shared_ptr<VuzLogEvent> VuzLogEvent::makeEventFromFirebase(const std::string& name, const Properties& properties) {
    return std::make_shared<VuzLogEvent>(name, properties);
}

void VuzLogEvent::splitString(const std::string& text, std::string& id, std::string& json) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        id = json = text;
        return;
    }
    id = text.substr(0, bar);
    json = text.substr(bar + 1);
}

std::shared_ptr<VuzLogEvent> VuzLogEvent::makeEventFromString(const std::string& text) {
    std::string idText, json;
    splitString(text, idText, json);
    auto event = std::make_shared<VuzLogEvent>(static_cast<uint32_t>(std::strtoul(idText.c_str(), nullptr, 10)));
    rapidjson::Document document;
    base::parseBounded(document, json);
    event->_document.Swap(document);
    return event;
}

std::string VuzLogEvent::toString() const {
    return std::to_string(_id) + "|" + stringifyRapidJsonDoc(_document);
}

std::string stringifyRapidJsonDoc(const rapidjson::Value& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString());
}

}  // namespace vuzlog
