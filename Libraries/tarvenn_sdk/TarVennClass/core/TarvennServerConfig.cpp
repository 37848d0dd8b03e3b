#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"

#include "base/Strings.h"
#include "engine/core/FileUtils.h"
#include "tarvenn_sdk/TarVennClass/Classes_Ad/AdConfig.h"
#include "tarvenn_sdk/TarVennClass/core/TRAssert.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

TarvennServerConfig* TarvennServerConfig::getInstance() {
    static auto* instance = new TarvennServerConfig;
    return instance;
}

void TarvennServerConfig::init(int abValue) {
    _abValue = abValue;
    _readAdConfig();
    _takeParameters(_adConfig);

    auto* file = TarvennFile::getInstance();
    if (file->getLevelStatisticsUserState() == TarvennFile::kUndecided)
        file->setLevelStatisticsUser(_drawSample("LSR"));
    if (file->getGTStatisticsUserState() == TarvennFile::kUndecided) file->setGTStatisticsUser(_drawSample("GTSR"));
    _checkForcedUpdate();
}

void TarvennServerConfig::_readAdConfig() {
    const std::string fileName = ad::AdConfig::getAdConfigFileName();
    const auto document = parseJson(engine::FileUtils::getInstance()->getStringFromFile(fileName));
    TRASSERT(document.has_value(), "配置文件读取错误(ad.json)", AssertLevel::Blocking);
    if (!document) return;
    _adConfig = *document;
    ad::AdConfig::checkAdConfigPackageName(_adConfig["package"].asString(), fileName);
}

void TarvennServerConfig::_takeParameters(const base::Json& document) {
    if (const auto parameters = parseJson(document["parameters"].asString())) _parameters = *parameters;
}

bool TarvennServerConfig::_drawSample(const std::string& rateKey) const {
    constexpr int kPerMille = 1000;
    return base::toInt(getParametersForKey(rateKey)) >= TarvennTool::randomInt(1, kPerMille);
}

void TarvennServerConfig::_checkForcedUpdate() const {
    const std::string target = getParametersForKey("FUTPN");
    if (getParametersForKey("IFU") == "1" && !target.empty()) TarvennPlatform::forceUpdateGame(target);
}

void TarvennServerConfig::setServerConfig(const std::string& text) {
    TarvennFile::setServerConfig(text);
}

std::string TarvennServerConfig::getServerConfig() const {
    return TarvennFile::getServerConfig();
}

void TarvennServerConfig::updateJsonParameters(const std::string& text) {
    const auto document = parseJson(text);
    if (!document) return;
    _takeParameters(*document);
    _checkForcedUpdate();
}

bool TarvennServerConfig::isGameUpdatePrompt() const {
    return TarvennPlatform::getAppVersion() < base::toInt(getParametersForKey("GV")) &&
           TarvennPlatform::isNetworkAvailable();
}

void TarvennServerConfig::gameUpdateToStore() const {
    const std::string target = getParametersForKey("GVPN");
    TarvennPlatform::showUpdateGameDialog(target.empty() ? TarvennPlatform::getPackageName() : target, true);
}
