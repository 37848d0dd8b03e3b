#pragma once

#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"

/// A damaged table reads as empty, without a log line: its keys on the screen say enough.
inline engine::Value readStringTable(const std::string& fullPath) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fullPath);
    return engine::plist::parse(text).value_or(engine::Value());
}
