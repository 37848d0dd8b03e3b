#include "bubble_sdk/Utils/CoreFunc_Save.h"

#include <google/protobuf/message_lite.h>

#include "base/Files.h"
#include "base/Log.h"
#include "engine/core/FileUtils.h"

using engine::FileUtils;

namespace CoreFunc {

std::string getWritablePath() {
    return FileUtils::getInstance()->getWritablePath();
}

void protobufSave(const std::string& fileName, const google::protobuf::MessageLite* message) {
    // The folder is gone after deleteAllProtobufData.
    if (!FileUtils::getInstance()->createDirectory(getWritablePath())) return;
    base::saveRecord(getWritablePath() + fileName, message->SerializeAsString());
}

bool protobufLoad(const std::string& fileName, google::protobuf::MessageLite* message) {
    const std::filesystem::path path = getWritablePath() + fileName;
    const std::optional<std::string> bytes = path.is_absolute() ? base::readRecord(path) : std::nullopt;
    if (!bytes) return false;
    if (message->ParseFromString(*bytes)) return true;
    base::logError("The save file {} is damaged; keeping what could be read", fileName);
    return false;
}

void deleteAllProtobufData() {
    FileUtils::getInstance()->removeDirectory(getWritablePath());
}

}  // namespace CoreFunc
