#pragma once

#include <string>

namespace google::protobuf {
class MessageLite;
}

/// Save files: each is the bytes of one message, in the writable folder, with a copy of them beside it that stands in
/// for a file damaged later (base::saveRecord).
namespace CoreFunc {

std::string getWritablePath();

/// Replaces the file whole or not at all. A failure is logged.
void protobufSave(const std::string& fileName, const google::protobuf::MessageLite* message);
/// False when the file is missing, which leaves the message alone, or damaged with no sound copy to stand in, which is
/// logged, leaves in the message the whole fields that came before the damage, and saves them over the damage at once.
bool protobufLoad(const std::string& fileName, google::protobuf::MessageLite* message);

/// Removes the writable folder with everything in it, save file or not.
void deleteAllProtobufData();

}  // namespace CoreFunc
