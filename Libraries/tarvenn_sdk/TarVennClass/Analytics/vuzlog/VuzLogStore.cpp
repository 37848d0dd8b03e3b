/*
 * Asks the key-value library for the same named store in the writable folder at each call and
 * keeps no handle here.
 */
#include "tarvenn_sdk/TarVennClass/Analytics/vuzlog/VuzLogStore.h"

#include "engine/core/FileUtils.h"
#include "kvstore/Store.h"

namespace vuzlog {

std::shared_ptr<kvstore::Store> logStore() {
    return kvstore::Store::open("vuz.tarvenn.log", engine::FileUtils::getInstance()->getWritablePath());
}

}  // namespace vuzlog
