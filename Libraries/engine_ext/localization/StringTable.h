#pragma once

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Plist.h"

/// A damaged table reads as empty, so that the screen shows the keys, and is logged with its name.
inline engine::Value readStringTable(const std::string& fullPath) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(fullPath);
    auto table = engine::plist::parse(text);
    if (!table) base::logError("The string table {} is damaged", fullPath);
    return std::move(table).value_or(engine::Value());
}
