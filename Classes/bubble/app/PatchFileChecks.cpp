#include "bubble/app/PatchFileChecks.h"

#include <optional>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "bubble/data/MLevelData.h"
#include "bubble/data/ProtoLoad.h"
#include "bubble/data/proto/ProtoLevels.pb.h"
#include "bubble_sdk/Utils/ConfigData.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Program.h"
#include "tarvenn_sdk/TarVennClass/hotupdate/PatchChecks.h"

namespace {

/// The first line that is no comment, and the last line, of a table.
std::optional<std::string> tableCheck(std::string_view, std::string_view text) {
    std::vector<std::string> header;
    size_t start = 0;
    while (start < text.size() && header.empty()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line(text.substr(start, end - start));
        if (!line.empty() && !ConfigData::_isRem(line)) ConfigData::splitLine(line, header);
        start = end + 1;
    }
    if (header.empty()) return "a table without its header";
    // A copy from a patch is outside input: a last row short of the header's cells is taken for a cut, which the
    // table's reader, which cannot tell it from a row that gives only its first cells, only names.
    // A header without a line break after it is taken for a cut too.
    const std::string last(base::unendedLine(text));
    if (last.empty() || ConfigData::_isRem(last)) return std::nullopt;
    if (start >= text.size()) return "a table cut in its header";
    std::vector<std::string> cells;
    ConfigData::splitLine(last, cells);
    if (cells.size() < header.size()) return "a table whose last row is cut";
    return std::nullopt;
}

std::optional<std::string> levelCheck(std::string_view, std::string_view bytes) {
    ProtoLevels::Level level;
    if (!protoParse(std::string(bytes), &level)) return "no level file, or one scrambled with another key";
    return MLevelData::whyUnplayable(level);
}

std::optional<std::string> catalogueCheck(std::string_view, std::string_view bytes) {
    ProtoLevels::LevelBriefInfo catalogue;
    if (!protoParse(std::string(bytes), &catalogue)) return "no catalogue of levels, or one scrambled with another key";
    if (catalogue.leveldata().empty()) return "a catalogue of no level";
    return std::nullopt;
}

/// The key is checked on the catalogue that the search paths find below the patches: a key that does not read it reads
/// no level.
std::optional<std::string> keyCheck(std::string_view name, std::string_view text) {
    if (!name.ends_with("level_key.txt")) return std::nullopt;
    const std::string key(text.substr(0, text.find('\n')));
    std::string bytes = engine::FileUtils::getInstance()->getStringFromFile("level.lvbi2");
    if (!key.empty()) {
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    }
    ProtoLevels::LevelBriefInfo catalogue;
    if (catalogue.ParseFromString(bytes) && !catalogue.leveldata().empty()) return std::nullopt;
    return "a key that reads no level of level.lvbi2";
}

std::optional<std::string> shaderCheck(std::string_view, std::string_view source) {
    if (engine::Program::isWholeSource(source)) return std::nullopt;
    return "no whole shader source";
}

}  // namespace

void addPatchFileChecks() {
    TRHotUpdate::setFileCheck(".csv", tableCheck);
    TRHotUpdate::setFileCheck(".lvdat2", levelCheck);
    TRHotUpdate::setFileCheck(".lvbi2", catalogueCheck);
    TRHotUpdate::setFileCheck(".txt", keyCheck);
    TRHotUpdate::setFileCheck(".vert", shaderCheck);
    TRHotUpdate::setFileCheck(".frag", shaderCheck);
}
