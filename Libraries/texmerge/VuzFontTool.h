#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/text/BitmapFontDescription.h"

namespace engine {
class Node;
class Texture;
}  // namespace engine

namespace mtp {

/// The layout of a subset font's page: rows of character codes, top row first.
struct CharMapResult {
    std::vector<std::vector<uint32_t>> rows;
    int width = 0;
    int height = 0;
};

using LetterDefinitions = std::map<uint32_t, engine::LetterDefinition>;
/// A font's page textures, by page number.
using FontPages = std::vector<engine::RefPtr<engine::Texture>>;

/// Runs `work` on a thread of its own and then `completion` with its result on the main thread. The thread is not
/// waited for at exit.
template <typename Result>
void runAsyncWithCallback(std::function<Result()> work, std::function<void(Result)> completion) {
    std::thread([work = std::move(work), completion = std::move(completion)]() mutable {
        auto result = std::make_shared<Result>(work());
        engine::Scheduler::getInstance()->post(
            [result, completion = std::move(completion)] { completion(std::move(*result)); });
    }).detach();
}

/// Builds subset copies of bitmap fonts that hold only the characters an area shows: the glyphs are laid out on a
/// worker, drawn onto a new page and read back on the main thread, and the page and the font text are written on
/// another worker into the merge folder. Main thread, but for the workers' own steps.
class VuzFontTool {
public:
    using Done = std::function<void(bool)>;

    static VuzFontTool* getInstance();

    /// Builds the font `newAtlasName` holding the characters of `text` (UTF-8) from the font `fntFile`. True when the
    /// build has started: `done` then runs later, on the main thread, with whether both files were written. False
    /// when it fails at once, after `done(false)`: the font, its pages or every wanted glyph is missing, or the text
    /// is no UTF-8. The glyphs may come from any of the font's pages; the subset has one.
    bool createUserLetterWithNewAtlasName(const std::string& fntFile, const std::string& newAtlasName,
                                          const std::string& text, Done done);

    /// The page as a node of sprites, each cut from the page that its glyph names, sized as the layout says;
    /// `newDefinitions` get the glyphs' places on it. Glyphs whose rectangle leaves their page, or whose page is not
    /// among `pages`, are left out.
    engine::Node* renderNode(const CharMapResult& result, const engine::BitmapFontDescription& font,
                             const LetterDefinitions& definitions, const FontPages& pages,
                             LetterDefinitions& newDefinitions);
    /// The node's content drawn off screen, top row first, scaled when `scale` is not 1; none without GL.
    std::optional<engine::Image> captureNode(engine::Node* node, float scale);
    /// Captures the page and, on a worker, writes it and the font text. False, after `done(false)`, when nothing
    /// could be captured.
    bool saveNode(engine::Node* node, const std::string& atlasName, const engine::BitmapFontDescription& font,
                  const std::set<uint32_t>& codes, const LetterDefinitions& newDefinitions, int width, int height,
                  Done done);
    /// Where subset fonts and their pages go.
    static std::string mergeFolder();

    /// Self-checks that the game never calls. Builds the subset `newAtlasName` of `text` from `fntFile` when that file
    /// exists; the outcome is not looked at.
    void test(const std::string& fntFile, const std::string& newAtlasName, const std::string& text);
    /// Builds three subsets of the game's text font, one of digits, one of capitals and one of small letters, as
    /// "test1.fnt" to "test3.fnt"; the outcomes are not looked at.
    void test();

    /// Rows of about equal width, each glyph going to the narrowest row.
    static CharMapResult generateCharacterMapMinimum(const engine::BitmapFontDescription& font,
                                                     const LetterDefinitions& definitions);
    /// A plain grid of ceil(sqrt(n)) glyphs a row.
    static CharMapResult generateCharacterMap(const engine::BitmapFontDescription& font,
                                              const LetterDefinitions& definitions);
    /// The first smallest; 0 for none.
    static size_t getMinLineWidthIndex(const std::vector<float>& widths);
    /// The BMFont text of the subset font; `definitions` hold the glyphs at their new places.
    static std::string generateFNTContent(const std::string& pageFile, const engine::BitmapFontDescription& font,
                                          const std::set<uint32_t>& codes, const LetterDefinitions& definitions,
                                          int scaleW, int scaleH);
    /// The page's file name for a subset font name: cut before its last "." and ".png".
    static std::string pageNameOf(const std::string& newAtlasName);
    /// c becomes min(c * 255 / a, 255); colour is 0 where alpha is 0.
    static void unpremultiply(uint8_t* rgba, size_t pixels);
};

}  // namespace mtp
