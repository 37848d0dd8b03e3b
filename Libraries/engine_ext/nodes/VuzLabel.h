/*
 * Declares a node that drives two child labels and keeps no copy of their settings. Text, layout
 * and blending are common: a setter writes both labels, and its getter asks the front one, which
 * answers for both. Colour, opacity and fonts belong to one label each, with separate setters and
 * getters. init() has to run first, as it makes the labels that the other calls reach through.
 */
#pragma once

#include "engine/text/Label.h"
#include "engine_ext/localization/LocalizationTypes.h"

/// One text in two labels, the front one over the back one (an outline or a shadow), each with its own font, colour
/// and opacity. It is as large as the larger of them.
class VuzLabel : public engine::Node, public engine::BlendProtocol {
public:
    static VuzLabel* create() { return engine::create<VuzLabel>(); }

    // Until this has run, both label pointers are null, and the getters and setters do not check
    // them.
    bool init() override;

    void setString(const std::string& text);
    // Reading the front label is enough as long as the text is set through this class, which gives
    // both the same one.
    const std::string& getString() const { return _front->getString(); }
    void setLocalizationString(const std::string& key);
    /// Leaves the content size as it is.
    void updatePlaceHolderContent(const std::string& a, const std::string& b = "", const std::string& c = "",
                                  const std::string& d = "");
    void setLocalizationModelV2(const LocalizationModelV2& model);
    const LocalizationModelV2& getLocalizationModelV2() const { return _front->getLocalizationModelV2(); }
    /// Only module tables are supported: this model is ignored, and reads as disabled.
    void setLocalizationModel(const LocalizationModel&) {}
    const LocalizationModel& getLocalizationModel() const { return _front->getLocalizationModel(); }

    void setDimensions(float width, float height);
    const engine::Size& getDimensions() const { return _front->getDimensions(); }
    void setVerticalAlignment(engine::TextVAlignment alignment);
    engine::TextVAlignment getVerticalAlignment() const { return _front->getVerticalAlignment(); }
    void setHorizontalAlignment(engine::TextHAlignment alignment);
    engine::TextHAlignment getHorizontalAlignment() const { return _front->getHorizontalAlignment(); }
    void enableWrap(bool wrap);
    bool isWrapEnabled() const { return _front->isWrapEnabled(); }
    void setLineSpacing(float spacing);
    float getLineSpacing() const { return _front->getLineSpacing(); }
    // The blend function goes to the two labels, since they do the drawing; the node holds none of
    // its own.
    void setBlendFunc(const engine::BlendFunc& blendFunc) override;
    const engine::BlendFunc& getBlendFunc() const override { return _front->getBlendFunc(); }

    // Colours and opacities go directly to their label. They do not affect its measurements, so
    // the content size needs no refit.
    void setFrontColor(const engine::Color3B& color) { _front->setColor(color); }
    const engine::Color3B& getFrontColor() const { return _front->getColor(); }
    void setBackColor(const engine::Color3B& color) { _back->setColor(color); }
    const engine::Color3B& getBackColor() const { return _back->getColor(); }
    void setFrontOpacity(uint8_t opacity) { _front->setOpacity(opacity); }
    uint8_t getFrontOpacity() const { return _front->getOpacity(); }
    void setBackOpacity(uint8_t opacity) { _back->setOpacity(opacity); }
    uint8_t getBackOpacity() const { return _back->getOpacity(); }

    // This sets the label's default font, and the getter reads that same value. The content size
    // is refitted, as another font can make the text larger or smaller.
    void setFrontBMFontFilePath(const std::string& path);
    const std::string& getFrontBMFontFilePath() const { return _front->getDefaultFont(); }
    void setBackBMFontFilePath(const std::string& path);
    const std::string& getBackBMFontFilePath() const { return _back->getDefaultFont(); }
    void setFrontLocalizationFonts(const LocalizationFonts& fonts);
    const LocalizationFonts& getFrontLocalizationFonts() const { return _front->getLocalizationFonts(); }
    void setBackLocalizationFonts(const LocalizationFonts& fonts);
    const LocalizationFonts& getBackLocalizationFonts() const { return _back->getLocalizationFonts(); }

private:
    // Its body is in the .cpp file, so it can be used only there. A new setter for both labels
    // should be defined there too, and must name a Label method without overloads, or `Setter`
    // cannot be deduced.
    template <class Setter, class... Args>
    void setOnBoth(Setter setter, const Args&... args);
    engine::Label* addLayer(int z);
    // Call it after any change to one label that can alter its size.
    void _updateContentSize();

    engine::RefPtr<engine::Label> _back;
    engine::RefPtr<engine::Label> _front;
};
