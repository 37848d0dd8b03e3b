#include "bubble_sdk/Utils/ui/QCoreLayerCache.h"

#include "sandove/reader/SandoveProtobufCache.h"

QCoreLayerCache* QCoreLayerCache::getInstance() {
    static auto* instance = new QCoreLayerCache;
    return instance;
}

void QCoreLayerCache::cache(const std::string& name, std::string_view bytes) {
    if (!bytes.empty()) _files[name] = sandove::parseSceneFile(bytes, name);
}

const SandoveInfo::VuzFile* QCoreLayerCache::getSandoveInfo(const std::string& name) const {
    const auto found = _files.find(name);
    return found == _files.end() ? nullptr : found->second.get();
}
