#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/TextureProtocol.h"
#include "engine/scene/Node.h"
#include "engine/text/LocalizationModels.h"
#include "engine/text/TextAlignment.h"

namespace engine {

class BitmapFont;
class Font;
class LabelMesh;
class Sprite;
struct GlyphImage;
struct TextLayout;

/// A TrueType font file at a size.
struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12;
};

/// A text in a bitmap, TrueType or system font; the kind is that of the font set last. Characters that a TrueType or
/// system font lacks come from other installed fonts. A label can be measured with no GL context.
class Label : public Node, public BlendProtocol {
public:
    enum class Kind { SystemFont, TrueType, BitmapFont };
    /// What becomes of text that does not fit the dimensions: it spills over, is cut off, or is made smaller.
    enum class Overflow { None, Clamp, Shrink };

    static constexpr const char* kDefaultFontName = "Helvetica";
    static constexpr float kDefaultFontSize = 12;

    Label();
    ~Label() override;

    /// An empty label in the default system font.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize);
    /// These two give null when the font cannot be loaded.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    static Label* createWithBMFont(const std::string& fontFile, const std::string& text);

    /// Also returns a bitmap-font label to its font's own size, and moves a TrueType label to the system font when
    /// the text is Chinese, Japanese, Korean, Arabic or Cyrillic.
    void setString(const std::string& text);
    /// In a bitmap font, Arabic text comes back shaped and in visual order.
    const std::string& getString() const { return _text; }

    // Fonts

    Kind getKind() const { return _kind; }
    /// `imageOffset` is where the font's page starts within its picture; size 0 is the font's own. When the font
    /// cannot be loaded the label falls back to its system font.
    bool setBMFontFilePath(const std::string& fontFile, Vec2 imageOffset = {}, float fontSize = 0);
    const std::string& getBMFontFilePath() const { return _bitmapFontPath; }
    void setBMFontSize(float size);
    void resetBMFontDefaultSize();
    /// When the font cannot be loaded the label falls back to its system font.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return _ttfConfig; }
    /// A name that is not installed gives the default font.
    void setSystemFontName(const std::string& name);
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _systemFontSize; }

    // Look. The text colour and the outline do not apply to bitmap fonts, whose pictures hold both.

    void setTextColor(const Color4B& color) { _textColor = color; }
    void enableOutline(const Color4B& color, int size);
    int getOutlineSize() const { return _outlineSize; }
    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    // Layout

    /// 0 leaves that side to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    void setHorizontalAlignment(TextHAlignment alignment) { setAlignment(alignment, _verticalAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _horizontalAlignment; }
    void setVerticalAlignment(TextVAlignment alignment) { setAlignment(_horizontalAlignment, alignment); }
    TextVAlignment getVerticalAlignment() const { return _verticalAlignment; }
    void enableWrap(bool wrap);
    bool isWrapEnabled() const { return _wrap; }
    void setOverflow(Overflow overflow);
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _lineSpacing; }

    /// A child sprite that draws the character at `index` from now on, so that it can be moved or tinted by itself.
    /// It follows later changes of the text. Null for a character with no picture.
    Sprite* getLetter(int index);

    // Localisation. Every setter resolves the text and the font again.

    void setLocalizationString(const std::string& key);
    void setLocalizationModel(const LocalizationModel& model);
    const LocalizationModel& getLocalizationModel() const { return _localizationModel; }
    void setLocalizationModelV2(const LocalizationModelV2& model);
    const LocalizationModelV2& getLocalizationModelV2() const { return _localizationModelV2; }
    void setLocalizationFonts(const LocalizationFonts& fonts);
    const LocalizationFonts& getLocalizationFonts() const { return _localizationFonts; }
    /// The bitmap font for texts that come from no module's table.
    void setDefaultFont(const std::string& fontFile);
    const std::string& getDefaultFont() const { return _defaultFont; }
    void setFontOptConfig(const FontOptConfig& config);
    const FontOptConfig& getFontOptConfig() const { return _fontOptConfig; }

    /// `text` looked up as a key through this label's models.
    std::string getLocalizationString(const std::string& text) const;
    void updateStringAndFont();
    /// Shows the text last set with its markers "#!1" to "#!4" replaced by the localised arguments. The markers are
    /// remembered, so they can be filled again.
    void updatePlaceHolderContent(const std::string& a, const std::string& b = "", const std::string& c = "",
                                  const std::string& d = "");
    /// Chooses the font again, once the label's merge area has been merged.
    void updateLabelWithBatchEnd();
    bool useMergedAtlases(const std::set<std::string>& atlases) override;

    /// Does nothing: the size is that of the text, or the dimensions.
    void setContentSize(const Size&) override {}
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void showText(const std::string& text);
    void adaptToScript();
    void useVectorFont(Kind kind);
    float getOwnBitmapFontSize() const;
    bool usesOptionalFont() const;
    void applyOptionalFont();

    /// Stores a setting and lays the text out again, unless it had that value. Tells whether it changed.
    template <class T>
    bool change(T& setting, const T& value) {
        if (setting == value) return false;
        setting = value;
        updateLayout();
        return true;
    }
    Font& getFont() const;
    void updateLayout();
    std::optional<GlyphImage> placeLetter(size_t letter, bool outline) const;
    void updateMesh();
    bool updateLetterSprite(int index, Sprite& sprite) const;

    std::string _givenText;  ///< Before Arabic shaping.
    std::string _text;
    bool _shapedRightToLeft = false;  ///< `_text` is `_givenText` shaped into visual order as one line.
    std::string _templateText;

    Kind _kind = Kind::SystemFont;
    std::string _bitmapFontPath;
    float _bitmapFontSize = 0;
    TTFConfig _ttfConfig;
    std::string _systemFontName = kDefaultFontName;
    float _systemFontSize = kDefaultFontSize;

    Color4B _textColor = {255, 255, 255, 255};
    Color4B _outlineColor = {0, 0, 0, 255};
    int _outlineSize = 0;
    BlendFunc _blendFunc;

    Size _dimensions;
    TextHAlignment _horizontalAlignment = TextHAlignment::Left;
    TextVAlignment _verticalAlignment = TextVAlignment::Top;
    Overflow _overflow = Overflow::None;
    bool _wrap = true;
    float _lineSpacing = 0;

    LocalizationModel _localizationModel;
    LocalizationModelV2 _localizationModelV2;
    LocalizationFonts _localizationFonts;
    FontOptConfig _fontOptConfig;
    std::string _localizationString;
    std::string _defaultFont;
    bool _usesLocalizationFonts = false;

    std::shared_ptr<BitmapFont> _bitmapFont;  ///< Set for that kind only.
    std::unique_ptr<TextLayout> _layout;
    std::unique_ptr<LabelMesh> _mesh;
    bool _meshIsStale = false;
    float _rasterDensity = 1;  ///< Glyph pixels per design unit.
    std::map<int, RefPtr<Sprite>> _letterSprites;
};

}  // namespace engine
