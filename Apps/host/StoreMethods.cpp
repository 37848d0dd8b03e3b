/*
 * Backs the platform's key-value methods with two stores in a host folder under the data folder.
 * The first holds the game's values along with the install time and device id, which are created
 * on the first start and then kept. The second holds the old preferences, which can be read and
 * deleted here but not written. The lambdas share ownership of the stores, which keeps them open
 * after setup.
 */
#include "base/Clock.h"
#include "engine/core/FileUtils.h"
#include "host/Methods.h"
#include "kvstore/Store.h"
#include "tarvenn_sdk/TarVennClass/platform/CallNative.h"
#include "tarvenn_sdk/TarVennClass/util/Draws.h"

namespace host {
namespace {

using java::kEngineHelper;
using java::kPlatform;
using kvstore::Store;
using Key = const std::string&;
using StorePtr = std::shared_ptr<Store>;

// These keys lie in the same store as the game's own, and the prefix sets them apart.
constexpr const char* kInstallTimeKey = "host.installTime";
constexpr const char* kDeviceIdKey = "host.deviceId";
constexpr int kDeviceIdLength = 32;

// Turns a getter of the store into a method that takes a key and a fallback. T follows from the
// getter, so it also decides the signature: getInt32 gives a method of string and int that returns
// int.
template <class T>
auto readerWithDefault(StorePtr store, std::optional<T> (Store::*get)(std::string_view) const) {
    return [store, get](Key key, const T& fallback) { return ((*store).*get)(key).value_or(fallback); };
}

void definePlatformStore(JavaTable& table, const StorePtr& store) {
    for (const char* name : {"setIntForKey", "setLongForKey"}) {
        table.define(kPlatform, name, [store](Key key, int value) { store->setInt32(key, value); });
    }
    for (const char* name : {"getIntForKey", "getLongForKey"})
        table.define(kPlatform, name, readerWithDefault(store, &Store::getInt32));
    // A second overload beside the one with a fallback. Their signatures differ, so this
    // definition does not replace the other; it reads 64 bits and gives 0 for a missing key.
    table.define(kPlatform, "getLongForKey", [store](Key key) { return store->getInt64(key).value_or(0); });
    table.define(kPlatform, "setStringForKey",
                 [store](Key key, const std::string& value) { store->setString(key, value); });
    // The optional is passed on as it is, so a missing key reaches the caller as null and not as
    // an empty string.
    table.define(kPlatform, "getStringForKey", [store](Key key) { return store->getString(key); });
    table.define(kPlatform, "setBoolForKey", [store](Key key, bool value) { store->setBool(key, value); });
    table.define(kPlatform, "getBoolForKey", [store](Key key) { return store->getBool(key).value_or(false); });
}

/// A data folder is one install on one device.
void defineInstallFacts(JavaTable& table, Store& store) {
    // Written only when absent; setting either value on each start would make every run look like
    // a new install.
    if (!store.contains(kInstallTimeKey)) store.setInt64(kInstallTimeKey, base::WallClock::nowSeconds());
    if (!store.contains(kDeviceIdKey))
        store.setString(kDeviceIdKey, tarvenn::draws::text(kDeviceIdLength, "0123456789abcdef"));
    const std::string deviceId = store.getString(kDeviceIdKey).value_or("");

    table.defineConstant(kPlatform, "getInstallTime", store.getDouble(kInstallTimeKey).value_or(0));
    table.defineConstant(kPlatform, "getLocalSharedDeviceId", deviceId);
    // The lambda captures a copy of the id, so it needs no hold on the store, which comes in here
    // as a plain reference.
    table.define(kPlatform, "requestDeviceId",
                 [deviceId] { CallNative::nativeTarvennRequestInterstitialAdMapCallback(deviceId); });
}

/// The settings of older versions, which the engine reads once and deletes.
void defineOldPreferences(JavaTable& table, const StorePtr& store) {
    table.define(kEngineHelper, "getBoolForKey", readerWithDefault(store, &Store::getBool));
    table.define(kEngineHelper, "getIntegerForKey", readerWithDefault(store, &Store::getInt32));
    table.define(kEngineHelper, "getFloatForKey", readerWithDefault(store, &Store::getFloat));
    table.define(kEngineHelper, "getDoubleForKey", readerWithDefault(store, &Store::getDouble));
    table.define(kEngineHelper, "getStringForKey", readerWithDefault(store, &Store::getString));
    table.define(kEngineHelper, "deleteValueForKey", [store](Key key) {
        if (store->contains(key)) store->remove(key);
    });
    // They move over one by one as they are read, so there is nothing to convert in advance, and no file to reload.
    table.defineIgnored(kPlatform, "convertOldKVData");
    table.defineConstant(kPlatform, "getUserDefaultFilePath", "");
    table.defineConstant(kPlatform, "prepareReloadUserDefault", false);
    table.defineIgnored(kPlatform, "wroteToUserDefaultFileSuccess");
    table.defineIgnored(kPlatform, "wroteToUserDefaultFileFailed");
}

}  // namespace

void defineStoreMethods(JavaTable& table) {
    const std::string folder = engine::FileUtils::getInstance()->getDataFolder() + "host/";
    const StorePtr store = Store::open("platform", folder);
    definePlatformStore(table, store);
    defineInstallFacts(table, *store);
    // A store of its own, so that deleting an old preference cannot remove a platform value with
    // the same key.
    defineOldPreferences(table, Store::open("old_preferences", folder));
}

}  // namespace host
