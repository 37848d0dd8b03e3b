#pragma once

#include <string>

namespace google::protobuf {
class MessageLite;
}

/// Reads an asset that holds one message, XORed with the repeating key of "level_key.txt".
/// False when the file is missing, which leaves the message alone, or damaged, which is logged and empties it.
bool protoLoad(const std::string& fileName, google::protobuf::MessageLite* message);
/// The same for the bytes of such a file; false when they do not parse.
bool protoParse(std::string bytes, google::protobuf::MessageLite* message);
