/*
 * Reads a level asset, undoes its XOR with the repeating key and parses the result into the
 * caller's message.
 */
#include "bubble/data/ProtoLoad.h"

#include <google/protobuf/message_lite.h>

#include "base/Log.h"
#include "engine/core/FileUtils.h"

namespace {

constexpr const char* kKeyFile = "level_key.txt";

/// The first line of the key file.
const std::string& scramblingKey() {
    // Read once, at the first parse, and kept for the run.
    static const std::string key = [] {
        const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kKeyFile);
        // Without a line break, find gives npos and the whole text is the key.
        return text.substr(0, text.find('\n'));
    }();
    return key;
}

}  // namespace

bool protoParse(std::string bytes, google::protobuf::MessageLite* message) {
    if (const std::string& key = scramblingKey(); !key.empty()) {
        // The key repeats: with 3 bytes, byte 4 meets key[1].
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    }
    return message->ParseFromString(bytes);
}

bool protoLoad(const std::string& fileName, google::protobuf::MessageLite* message) {
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(fileName)) {
        base::logError("There is no level file {}", fileName);
        return false;
    }

    if (protoParse(files->getStringFromFile(fileName), message)) return true;

    // A failed parse can leave some fields filled, so they are dropped.
    message->Clear();
    base::logError("{} is damaged, or was scrambled with another key than that of {}", fileName, kKeyFile);
    return false;
}
