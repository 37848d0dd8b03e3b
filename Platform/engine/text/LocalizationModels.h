#pragma once

#include <map>
#include <string>

#include "engine/core/Color.h"

namespace engine {

/// Asks for a text from the global string table, or from a table of its own.
struct LocalizationModel {
    bool enabled = false;
    bool useCustomFile = false;
    std::string customFilePath;
    std::string key;
};

/// Asks for a text from a module's string table.
struct LocalizationModelV2 {
    bool enabled = false;
    std::string lanFile;
    std::string lanKey;
};

/// A label's bitmap font for each language.
struct LocalizationFonts {
    bool enabled = false;
    std::map<std::string, std::string> fonts;  ///< Font file by language code.
};

/// How a bitmap-font label looks in the languages for which it uses a TrueType or system font instead.
struct FontOptConfig {
    std::string fontTTF = "Helvetica";
    Color4B fontColor = {255, 255, 255, 255};
    float fontSize = 12;
    Color4B outlineColor = {0, 0, 0, 255};
    int outlineSize = 0;
};

}  // namespace engine
