/*
 * Each character is resolved to a glyph number and the face that holds it, first in the font's
 * main face and then in the installed files, in the order in which fontconfig ranks them. Fonts,
 * opened faces and resolved characters each sit in a cache that is filled on first use and not
 * emptied. Failures are kept there too, so a bad file or a character found nowhere costs one
 * search. Measuring, kerning and drawing all go through findGlyph(), so they agree on the face
 * that a character comes from.
 */
#include "engine/text/VectorFont.h"

#include <fontconfig/fontconfig.h>

#include <map>

#include "base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/text/FontFace.h"

namespace engine {
namespace {

/// Between them these have Latin, Cyrillic, Chinese, Japanese, Korean and Arabic.
constexpr const char* kDefaultFamilies[] = {"WenQuanYi Micro Hei", "DejaVu Sans"};

using FontTable = std::map<std::string, std::unique_ptr<VectorFont>>;

void addFamily(FcPattern* pattern, const char* family) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
}

}  // namespace

VectorFont* VectorFont::fromFile(const std::string& fontFile) {
    // The table is never deleted, so the plain pointers handed out stay valid even while static
    // objects are being destroyed.
    static auto& fonts = *new FontTable;
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) return nullptr;

    // The key is the full path, so two names that lead to one file share a font. The entry is made
    // before loading: after a damaged file it stays null, and later calls return null without
    // another read or warning.
    const auto [entry, isNew] = fonts.try_emplace(fullPath);
    if (!isNew) return entry->second.get();
    auto face = FontFace::fromBytes(FileUtils::getInstance()->getStringFromFile(fullPath));
    if (!face) {
        base::logWarning("The font {} is damaged", fontFile);
        return nullptr;
    }
    entry->second = std::make_unique<VectorFont>();
    // The plain pointer has to be taken before the next line moves the face away.
    entry->second->_mainFace = face.get();
    entry->second->_ownFace = std::move(face);
    return entry->second.get();
}

VectorFont* VectorFont::fromName(const std::string& name) {
    static auto& fonts = *new FontTable;
    if (const auto found = fonts.find(name); found != fonts.end()) return found->second.get();
    // A font found as a file is stored only in the table of fromFile(), not under the name here.
    if (VectorFont* file = fromFile(name)) return file;

    // The entry is stored even if no face can be opened below, which keeps the result non-null and
    // limits the warning to once per name.
    auto& font = fonts[name] = std::make_unique<VectorFont>();
    font->_fallbacks = findInstalled(name);
    // The first file that opens gives the main face. The font does not own it, because it lives in
    // the table of open().
    for (const InstalledFile& file : *font->_fallbacks) {
        if ((font->_mainFace = open(file))) break;
    }
    if (!font->_mainFace) base::logWarning("No font is installed that could stand for {}", name);
    return font.get();
}

// The machine's aliases are not applied, so that "Helvetica" is as wide on one machine as on the next.
std::vector<VectorFont::InstalledFile> VectorFont::findInstalled(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) addFamily(pattern, family.c_str());
    for (const char* fallback : kDefaultFamilies) addFamily(pattern, fallback);
    // This only fills in properties left unset, such as weight and slant. The alias rules would
    // need FcConfigSubstitute, which is not called.
    FcDefaultSubstitute(pattern);

    std::vector<InstalledFile> files;
    FcResult result;
    // Trimming drops fonts that add no characters to those ranked before them, which shortens the
    // search in findGlyph().
    if (FcFontSet* sorted = FcFontSort(config, pattern, /*trim=*/FcTrue, nullptr, &result)) {
        for (FcPattern* font : std::span(sorted->fonts, sorted->nfont)) {
            FcChar8* path = nullptr;
            int index = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) continue;
            // The index picks one face in a collection file; without the property it stays 0, the
            // first face.
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            // The path belongs to the pattern, so it is copied before the set and the
            // configuration are destroyed.
            files.push_back({reinterpret_cast<const char*>(path), index});
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return files;
}

FontFace* VectorFont::open(const InstalledFile& file) {
    static auto& faces = *new std::map<InstalledFile, std::unique_ptr<FontFace>>;
    // The key is path and index together, as several faces can share a file. A null result is kept
    // as well, and the file is not tried again.
    const auto [entry, isNew] = faces.try_emplace(file);
    if (isNew) entry->second = FontFace::fromInstalledFile(file.path, file.index);
    return entry->second.get();
}

const VectorFont::Glyph& VectorFont::findGlyph(char32_t code) {
    if (code == U'\t') code = U' ';
    // References to elements of an unordered_map survive later insertions, so getKerning() can
    // hold two of these results at once.
    const auto [entry, isNew] = _glyphs.try_emplace(code);
    Glyph& glyph = entry->second;
    const auto takeFrom = [&](FontFace* face) {
        // Glyph number 0 means that the face lacks the character.
        const unsigned number = face ? face->findGlyph(code) : 0;
        if (number != 0) glyph = {face, number, face->getAdvance(number)};
        return number != 0;
    };
    if (!isNew || takeFrom(_mainFace)) return glyph;

    // A font made from a file gets its list here, at the first character it lacks. The optional
    // then has a value even if the list is empty, so the machine is searched once per font.
    if (!_fallbacks) _fallbacks = findInstalled("");
    for (const InstalledFile& file : *_fallbacks) {
        if (takeFrom(open(file))) break;
    }
    return glyph;
}

float VectorFont::getLineHeight() const {
    // Without a face the line is one em high.
    return _mainFace ? _mainFace->getLineHeight() : 1;
}

std::optional<float> VectorFont::getAdvance(char32_t code) {
    const Glyph& glyph = findGlyph(code);
    return glyph.face ? std::optional(glyph.advance) : std::nullopt;
}

float VectorFont::getKerning(char32_t left, char32_t right) {
    const Glyph& first = findGlyph(left);
    const Glyph& second = findGlyph(right);
    // Glyph numbers only have a meaning within their own face, so a pair from two faces gets no
    // kerning.
    return first.face && first.face == second.face ? first.face->getKerning(first.number, second.number) : 0;
}

std::optional<GlyphImage> VectorFont::getImage(char32_t code, const Raster& raster) {
    const Glyph& glyph = findGlyph(code);
    auto image = glyph.face ? glyph.face->getImage(glyph.number, raster) : std::nullopt;
    // The main face's ascent is used even for a glyph from another face, so that mixed characters
    // share a baseline. A glyph with a face implies a main face: fromName() would have taken any
    // file that opens.
    if (image) image->box.origin.y -= _mainFace->getAscent();
    return image;
}

}  // namespace engine
