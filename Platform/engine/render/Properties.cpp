/*
 * Reads nested blocks and their entries from text, line by line. Reader keeps a stack of open
 * blocks with the file's own block at the bottom; a closing brace moves the top block into the one
 * below it. The first complaint ends the parse, and only a text that leaves just the bottom block
 * open gives a result.
 */
#include "engine/render/Properties.h"

#include <algorithm>

#include "base/Strings.h"

namespace engine {
namespace {

constexpr size_t kMaxDepth = 16;

/// Keeps the blocks that are open while a text is read.
class Reader {
public:
    /// Each gives a complaint, or null.
    const char* readLine(std::string_view line) {
        // The comment is cut off before anything else is looked at, so a value cannot contain two
        // slashes: `a = b//c` gives "b".
        line = base::trim(line.substr(0, line.find("//")));
        while (!line.empty()) {
            if (const char* complaint = readStatement(line)) return complaint;
            line = base::trim(line);
        }
        return nullptr;
    }

    const char* finish() const { return _open.size() > 1 || !_heading.empty() ? "a block is left open" : nullptr; }
    Properties take() { return std::move(_open.front()); }

private:
    const char* readStatement(std::string_view& line) {
        // A statement ends at the first of the three signs, or at the end of the line, which
        // counts as a newline sign. What follows stays in `line` for the next round.
        const size_t mark = std::min(line.find_first_of("={}"), line.size());
        const std::string_view words = base::trim(line.substr(0, mark));
        const char sign = mark < line.size() ? line[mark] : '\n';
        line.remove_prefix(std::min(mark + 1, line.size()));
        // Once a heading waits on an earlier line, only a bare { may follow; blank lines never get
        // here.
        if (!_heading.empty() && (sign != '{' || !words.empty())) return "expected {";

        if (sign == '=') {
            if (words.empty()) return "expected a name before =";
            // The brace itself is left for the next statement, so `{ a = b }` also closes its
            // block. Further = and { belong to the value: `a = b = c` gives "b = c".
            const size_t end = std::min(line.find('}'), line.size());
            _open.back().entries.emplace_back(words, base::trim(line.substr(0, end)));
            line.remove_prefix(end);
            return nullptr;
        }
        if (sign == '}') return words.empty() ? closeBlock() : "expected = or {";
        if (!words.empty()) _heading = words;
        return sign == '{' ? openBlock() : nullptr;
    }

    const char* openBlock() {
        // The file's block is counted in the size, so 16 nested blocks pass and the 17th is
        // refused.
        if (_open.size() > kMaxDepth) return "blocks are nested too deeply";
        const std::string_view heading = std::exchange(_heading, {});
        // `pass first one` gives the kind "pass" and the id "first one"; a bare { gives a block
        // with both empty.
        const size_t gap = std::min(heading.find_first_of(" \t"), heading.size());
        _open.push_back({std::string(heading.substr(0, gap)), std::string(base::trim(heading.substr(gap)))});
        return nullptr;
    }

    const char* closeBlock() {
        if (_open.size() == 1) return "} closes nothing";
        Properties block = std::move(_open.back());
        _open.pop_back();
        _open.back().blocks.push_back(std::move(block));
        return nullptr;
    }

    std::vector<Properties> _open{1};
    /// The words of a block whose brace has not come yet.
    std::string_view _heading;
};

}  // namespace

std::optional<Properties> Properties::parse(std::string_view text, std::string* error) {
    Reader reader;
    // These strings must outlive the reader's last use of its heading, which is a view into them.
    const std::vector<std::string> lines = base::split(text, "\n");
    const char* complaint = nullptr;
    size_t line = 0;
    while (!complaint && line < lines.size()) complaint = reader.readLine(lines[line++]);
    if (!complaint) complaint = reader.finish();
    if (!complaint) return reader.take();
    // `line` has already moved past the line just read, so it counts from 1. A block left open is
    // reported at the last line.
    if (error) *error = base::format("line %zu: %s", line, complaint);
    return std::nullopt;
}

std::string Properties::get(std::string_view name, std::string_view fallback) const {
    const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& e) { return e.first == name; });
    return found == entries.rend() ? std::string(fallback) : found->second;
}

}  // namespace engine
