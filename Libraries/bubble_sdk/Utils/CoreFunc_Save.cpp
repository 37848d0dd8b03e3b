#include "bubble_sdk/Utils/CoreFunc_Save.h"

#include <google/protobuf/message_lite.h>

#include <mutex>
#include <set>

#include "base/Files.h"
#include "base/Log.h"
#include "base/WireFields.h"
#include "engine/core/FileUtils.h"

using engine::FileUtils;

namespace CoreFunc {
namespace {

/// The first read from a folder clears it of what saves cut short by a kill left there.
void removeStraySavesOnce(const std::filesystem::path& folder) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> cleared;
    const std::lock_guard lock(mutex);
    if (cleared.insert(folder).second) base::removeStraySaves(folder);
}

}  // namespace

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
    if (!path.is_absolute()) return false;
    removeStraySavesOnce(path.parent_path());
    const std::optional<std::string> bytes = base::readRecord(path);
    if (!bytes) return false;
    if (message->ParseFromString(*bytes)) return true;
    // Saved at once, so that the damage is met once.
    base::parseWholeFields(*bytes, *message);
    base::logError("The save file {} is damaged; keeping what could be read", fileName);
    protobufSave(fileName, message);
    return false;
}

void deleteAllProtobufData() {
    FileUtils::getInstance()->removeDirectory(getWritablePath());
}

}  // namespace CoreFunc
