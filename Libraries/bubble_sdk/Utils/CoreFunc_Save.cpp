#include "bubble_sdk/Utils/CoreFunc_Save.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <memory>
#include <mutex>
#include <set>

#include "base/Files.h"
#include "base/Log.h"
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

/// The length of the run of whole top-level fields at the start of the bytes, up to the first that does not decode
/// as a field of the message: a field cut short, bytes that form no field, or a value that its field cannot hold.
size_t decodablePrefix(const std::string& bytes, const google::protobuf::MessageLite& prototype) {
    using google::protobuf::internal::WireFormatLite;
    google::protobuf::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 static_cast<int>(bytes.size()));
    const std::unique_ptr<google::protobuf::MessageLite> field(prototype.New());
    size_t end = 0;
    for (uint32_t tag; (tag = input.ReadTag()) != 0 && WireFormatLite::SkipField(&input, tag);) {
        const auto next = static_cast<size_t>(input.CurrentPosition());
        if (!field->ParseFromArray(bytes.data() + end, static_cast<int>(next - end))) break;
        end = next;
    }
    return end;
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
    // The parser leaves behind whatever it met before the fault, even part of a field, which a save would write out
    // again; only whole fields are kept, and saved at once, so that the damage is met once.
    message->ParseFromArray(bytes->data(), static_cast<int>(decodablePrefix(*bytes, *message)));
    base::logError("The save file {} is damaged; keeping what could be read", fileName);
    protobufSave(fileName, message);
    return false;
}

void deleteAllProtobufData() {
    FileUtils::getInstance()->removeDirectory(getWritablePath());
}

}  // namespace CoreFunc
