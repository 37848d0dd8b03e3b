#include "tarvenn_sdk/TarVennClass/core/TarvennAppConfig.h"

#include <SimpleIni.h>

#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"

namespace {

constexpr const char* kFileName = "app.txt";
constexpr long kFileVersion = 3;
constexpr const char* kAdSourceVersionKey = "TarvennAppConfig_adSourceFirstSaveVersion_no1";

/// Whether a line is one of the file's forms whole: blank, a comment, a section, or a key with its value. Only a cut
/// leaves a last line that is none of them.
bool isSettingLine(std::string_view line) {
    line = base::trim(line);
    return line.empty() || line.starts_with(';') || line.starts_with('#') ||
           (line.starts_with('[') && line.find(']') != std::string_view::npos) ||
           line.find('=') != std::string_view::npos;
}

}  // namespace

/// Section and key names match in any letter case, as the reader has always matched them: a hand-written "[gdpr]"
/// still reads as "[GDPR]", and since no two of the names the SDK asks for differ only in case, no setting can be
/// taken for another. Values, such as the cloud log's "type", are compared exactly by their users.
struct TarvennAppConfig::Document : CSimpleIniA {};

TarvennAppConfig* TarvennAppConfig::getInstance() {
    static auto* instance = new TarvennAppConfig;
    return instance;
}

TarvennAppConfig::TarvennAppConfig() : _document(std::make_unique<Document>()) {
    init();
}

TarvennAppConfig::~TarvennAppConfig() = default;

void TarvennAppConfig::init() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kFileName);
    TRASSERT(!text.empty(), "未能读取app.txt配置文件", AssertLevel::Blocking);
    const bool loaded = _document->LoadData(text) >= SI_OK;
    TRASSERT(loaded, "解析app.txt有误", AssertLevel::Blocking);
    const std::string version = getConfigStringValue("", "version");
    const bool known = getConfigLongValue("", "version", 0) == kFileVersion;
    TRASSERT(known, "当前SDK需要版本号为3的配置文件，请查看文档", AssertLevel::Blocking);
    // Settings after a cut read as empty. A missing file has had its dialog.
    const bool whole = base::isWholeText(text) && isSettingLine(base::unendedLine(text));
    if (text.empty()) return;
    if (!loaded || !whole) base::logError("The settings file {} is damaged; unread settings are empty", kFileName);
    // Another version's settings are still read as they stand: only the line says that their meaning may differ.
    if (loaded && !known) {
        const std::string stated = version.empty() ? "has no version" : "is of version \"" + version + "\"";
        base::logError("The settings file {} {} where version {} is read; its settings are read as they stand",
                       kFileName, stated, kFileVersion);
    }
}

std::string TarvennAppConfig::getConfigStringValue(const std::string& section, const std::string& key,
                                                   const std::string& fallback) const {
    return _document->GetValue(section.c_str(), key.c_str(), fallback.c_str());
}

bool TarvennAppConfig::getConfigBoolValue(const std::string& section, const std::string& key, bool fallback) const {
    return _document->GetBoolValue(section.c_str(), key.c_str(), fallback);
}

long TarvennAppConfig::getConfigLongValue(const std::string& section, const std::string& key, long fallback) const {
    return _document->GetLongValue(section.c_str(), key.c_str(), fallback);
}

double TarvennAppConfig::getConfigDoubleValue(const std::string& section, const std::string& key,
                                              double fallback) const {
    return _document->GetDoubleValue(section.c_str(), key.c_str(), fallback);
}

float TarvennAppConfig::_float(const std::string& section, const std::string& key, float fallback) const {
    return static_cast<float>(getConfigDoubleValue(section, key, fallback));
}

int TarvennAppConfig::getAdSourceStartAppVersion() {
    if (_adSourceStartVersion != kUnknownVersion) return _adSourceStartVersion;
    auto* settings = engine::UserDefault::getInstance();
    int version = settings->getIntegerForKey(kAdSourceVersionKey, kUnknownVersion);
    if (version == kUnknownVersion) {
        version = static_cast<int>(getConfigLongValue("", "adSourceStartAppVersion", kUnknownVersion));
        if (version == kUnknownVersion) version = TarvennPlatform::getAppVersion();
        settings->setIntegerForKey(kAdSourceVersionKey, version);
        settings->flush();
    }
    return _adSourceStartVersion = version;
}

std::string TarvennAppConfig::getGoogleS2SDeviceToken() const {
    return _requiredS2SValue("googleS2SToken", "请在app.ini中配置google s2s的token");
}

std::string TarvennAppConfig::getGoogleS2SLinkId() const {
    return _requiredS2SValue("googleS2SLinkId", "请在app.ini中配置google s2s的link id");
}

std::string TarvennAppConfig::_requiredS2SValue(const char* key, const char* complaint) const {
    std::string value = getConfigStringValue("gs2s", key);
    TRASSERT(!value.empty(), complaint, AssertLevel::Blocking);
    return value;
}

std::set<int> TarvennAppConfig::getAdTestGroup() const {
    std::vector<int> groups;
    string2Vector(groups, getConfigStringValue("ab_test", "group"), ',');
    return {groups.begin(), groups.end()};
}
