#include "tarvenn_sdk/TarVennClass/hotupdate/ClientInfo.h"

#include <random>

#include "base/Clock.h"
#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/core/TarvennSdk.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennUserData.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

using base::Json;

namespace TRHotUpdate {

int getRolloutID() {
    // A stored 100 is never drawn, but it is honoured.
    constexpr int kHighestStored = 100, kHighestDrawn = 99;
    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    int id = settings.getIntegerForKey(kRolloutIDKey, -1);
    if (id < 0 || id > kHighestStored) {
        std::mt19937 generator(static_cast<uint32_t>(base::WallClock::nowSeconds()));
        id = std::uniform_int_distribution(0, kHighestDrawn)(generator);
        settings.setIntegerForKey(kRolloutIDKey, id);
    }
    return id;
}

Json::Object getInstallInfo() {
    return {
        {"package_name", TarvennPlatform::getPackageName()},
        {"version", TarvennPlatform::getAppVersion()},
        {"current_level", TarvennUserData::getCurLevel()},
        {"rollout_id", getRolloutID()},
        {"crash_times", TarvennFile::getCrashTimes()},
        {"max_level", TarvennFile::getInstance()->getMaxLevel()},
        {"random_uuid", TarvennFile::getInstance()->getRandomUUID()},
        {"client_group", std::to_string(TarvennSdk::getInstance()->getUserGroup())},
    };
}

Json::Object getHotUpdateDefaultClientInfo(Json::Object installInfo, const LocalState& state) {
    Json::Array patches, updates;
    for (const LocalPatchInfo& patch : state.patches()) {
        patches.push_back(Json::Object{{"id", patch.patchname()}, {"ver", static_cast<int32_t>(patch.version())}});
    }
    for (const KVInfo& update : state.kvinfos()) updates.push_back(Json::Object{{"id", update.id()}});
    installInfo["applied_hotfix_patch_info"] = std::move(patches);
    installInfo["applied_kv_update_info"] = std::move(updates);
    return installInfo;
}

Json mergeJson(Json::Object base, const Json::Object& extras) {
    for (const auto& [key, value] : extras) base[key] = value;
    return base;
}

}  // namespace TRHotUpdate
