#include "tarvenn_sdk/TarVennClass/AdSource/AdSourceData.h"

#include <fmt/format.h>

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace adsource {
namespace {

constexpr const char* kSourceKey = "asd213_b1";
constexpr const char* kBestSourceKey = "asd213_z1";
constexpr const char* kFinishedKey = "asd213_c1";
constexpr const char* kIgnoreSentKey = "asd213_a1";
constexpr const char* kLogKey = "adsource_logs2";
constexpr const char* kLogSynchedKey = "asd213_d1";

constexpr const char* kLineSeparator = "@@_@@";
constexpr const char* kKeyValueSeparator = "@_@";
constexpr const char* kCutMark = "_cutted";
/// Lines are appended while the log has at most this many characters.
constexpr size_t kLogLimit = 1999;
/// A key-and-value line this long or longer is cut to kLineKept characters and the mark.
constexpr size_t kLineLimit = 501;
constexpr size_t kLineKept = 499;

engine::UserDefault& store() {
    return *engine::UserDefault::getInstance();
}

std::string perType(const char* key, int from) {
    return fmt::format("{}_{}", key, from);
}

}  // namespace

AdSourceData* AdSourceData::getInstance() {
    static auto* instance = new AdSourceData;
    return instance;
}

AdSource* AdSourceData::_read(const std::string& key) {
    AdSource* source = AdSource::create();
    const auto json = parseJson(store().getStringForKey(key, "{}"));
    if (json && json->isObject()) source->initWithJsonObject(json->asObject());
    return source;
}

AdSource* AdSourceData::getSource(int from) const {
    return _read(perType(kSourceKey, from));
}

void AdSourceData::saveAdSource(const AdSource& source) {
    store().setStringForKey(perType(kSourceKey, source.fromType), base::Json(source.toJson()).dump());
}

AdSource* AdSourceData::getMaxPrioritySource() const {
    return _read(kBestSourceKey);
}

void AdSourceData::saveMaxPrioritySource(const AdSource& source) {
    store().setStringForKey(kBestSourceKey, base::Json(source.toJson()).dump());
}

std::string AdSourceData::_key_isSourceReuestFinished(int from) {
    return perType(kFinishedKey, from);
}

bool AdSourceData::isSourceRequestFinished(int from) const {
    return store().getBoolForKey(_key_isSourceReuestFinished(from), false);
}

void AdSourceData::setSourceReuestFinished(int from) {
    store().setBoolForKey(_key_isSourceReuestFinished(from), true);
}

bool AdSourceData::isIgnoreS2SRequestSent() const {
    return store().getBoolForKey(kIgnoreSentKey, false);
}

void AdSourceData::onIgnoreS2SRequestSent() {
    store().setBoolForKey(kIgnoreSentKey, true);
}

void AdSourceData::addAndSaveLog(const std::string& line) {
    const std::string log = getSourceLogString();
    if (log.size() > kLogLimit) return;
    store().setStringForKey(kLogKey, log + kLineSeparator + line);
    setLogSynched(false);
}

void AdSourceData::addAndSaveLog(const std::string& key, const std::string& value) {
    std::string line = key + kKeyValueSeparator + value;
    if (line.size() >= kLineLimit) line = line.substr(0, kLineKept) + kCutMark;
    addAndSaveLog(line);
}

std::string AdSourceData::getSourceLogString() const {
    return store().getStringForKey(kLogKey, "");
}

void AdSourceData::setLogSynched(bool isSynched) {
    store().setBoolForKey(kLogSynchedKey, isSynched);
}

bool AdSourceData::isLogSynched() const {
    return store().getBoolForKey(kLogSynchedKey, true);
}

}  // namespace adsource
