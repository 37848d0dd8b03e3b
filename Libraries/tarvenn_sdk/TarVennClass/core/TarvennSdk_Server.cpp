#include "base/Log.h"
#include "base/Strings.h"
#include "engine/core/Scheduler.h"
#include "engine_ext/util/UrlEncodeHelper.h"
#include "tarvenn_sdk/TarVennClass/core/Migration.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennServerConfig.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/HotUpdateController.h"
#include "tarvenn_sdk/TarVennClass/net/TarvennNet.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/StringUtils.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennTool.h"

namespace {

constexpr int kSdkVersion = 3;
constexpr int kConfigRetries = 1;
constexpr int kConfigRetrySeconds = 5;

void applyConfigReply(const std::string& body) {
    const base::Json data = base::Json::parse(body)["data"];
    const auto config = parseJson(TarvennTool::decrypt(data["adJson"].asString()));
    if (!config) return;
    if (config->has("ad")) {
        const std::string text = config->dump();
        TarvennServerConfig::getInstance()->setServerConfig(text);
        TarvennServerConfig::getInstance()->updateJsonParameters(text);
    }
    if (data.has("adVersion")) TarvennFile::setServerConfigAdVersion(base::toInt(data["adVersion"].asString()));
}

void upgrade(const std::string& url, bool isForce, int userGroup) {
    base::logInfo("【热更】Ask for upgrade trigger.");
    const std::string target = url.empty() ? TarvennPlatform::getPackageName() : url;
    if (!target.starts_with("http://") && !target.starts_with("https://")) {
        TarvennPlatform::showUpdateGameDialog(target, isForce);
        return;
    }
    base::logInfo("【Safari迁移】检测到http或https前缀，开始数据迁移...");
    const std::string query = migrationQuery(userGroup);
    base::logInfo("【Safari迁移】查询字符串: {}", query);
    base::logInfo("【Safari迁移】Domain: {}", target);
    TarvennPlatform::openSafariForMigration(query, target);
}

}  // namespace

void TarvennSdk::requestConfigDataFromServer() {
    const std::string query =
        base::format(R"({"sdkVersion":"%d","appVersion":"%d","adVersion":"%d","packname":"%s","uid":"%s"})",
                     kSdkVersion, TarvennPlatform::getAppVersion(), TarvennFile::getServerConfigAdVersion(),
                     TarvennPlatform::getPackageName().c_str(), TarvennFile::getInstance()->getRandomUUID().c_str());
    TarvennNet::getInstance()->sendHttp(NET_ACT_SERVER_CONFIG, UrlEncodeHelper::url_encode(query), applyConfigReply,
                                        kConfigRetries, kConfigRetrySeconds);
}

void TarvennSdk::_addOnAskUpgradeTrigger() {
    TRHotUpdate::HotUpdateController::getInstance()->onAskUpgrade.append(
        [this](const TRHotUpdate::AskForUpdateConfig& config) { askForUpgrade(config.url, config.is_force); });
}

void TarvennSdk::askForUpgrade(std::string url, bool isForce) {
    engine::Scheduler::getInstance()->post(
        [this, url = std::move(url), isForce] { upgrade(url, isForce, _userGroup); });
}
