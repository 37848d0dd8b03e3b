/*
 * Returns the stored identifier if there is one. Otherwise it asks TarvennFile and stores the
 * answer, unless its length marks it as a random one.
 */
#include "tarvenn_sdk/TarVennClass/Retained/DeviceIdUtils.h"

#include "engine/core/UserDefault.h"
#include "tarvenn_sdk/TarVennClass/platform/TarvennPlatform.h"
#include "tarvenn_sdk/TarVennClass/util/TarvennFile.h"

std::string DeviceIdUtils::getDeviceId() {
    constexpr const char* kKey = "diu_did_21038";
    constexpr size_t kRandomIdLength = 50;

    engine::UserDefault& settings = *engine::UserDefault::getInstance();
    if (std::string fixed = settings.getStringForKey(kKey); !fixed.empty()) return fixed;
    const std::string id = TarvennFile::getInstance()->getDeviceId();
    // The shared identifier is not stored, so later calls still look for a real one.
    if (id.size() == kRandomIdLength) return TarvennPlatform::getLocalSharedDeviceId();
    if (!id.empty()) settings.setStringForKey(kKey, id);
    return id;
}
