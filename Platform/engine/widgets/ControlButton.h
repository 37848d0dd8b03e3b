#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/text/LocalizationModels.h"
#include "engine/widgets/PushControl.h"

namespace engine {

class Label;
class SpriteFrame;

/// A button with a title over a background, both of which can differ by state; what a state lacks comes from the
/// normal one. Without a preferred size it is as large as its title with a margin, or its background if that is larger.
class ControlButton : public PushControl {
public:
    ControlButton();
    ~ControlButton() override;

    static ControlButton* create();
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);

    bool init() override;
    void needsLayout() override;

    void setTitleForState(const std::string& title, State state);
    std::string getTitleForState(State state) const;
    /// A TrueType file or the name of a system font.
    void setTitleTTFForState(const std::string& fontName, State state);
    std::string getTitleTTFForState(State state) const;
    void setTitleTTFSizeForState(float size, State state);
    float getTitleTTFSizeForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state);
    Color3B getTitleColorForState(State state) const;
    Label* getTitleLabel() const;
    void setLabelAnchorPoint(const Vec2& anchor);

    /// Any node that fills its content size, such as a nine-slice sprite or a colour layer.
    void setBackgroundSpriteForState(Node* background, State state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, State state);

    /// These only store the request; the scene reader sets the title from it.
    void setLocalizationModel(const LocalizationModel& model) { _localizationModel = model; }
    const LocalizationModel& getLocalizationModel() const { return _localizationModel; }
    void setLocalizationModelV2(const LocalizationModelV2& model) { _localizationModelV2 = model; }
    const LocalizationModelV2& getLocalizationModelV2() const { return _localizationModelV2; }

private:
    struct Look {
        std::optional<std::string> title;
        std::optional<std::string> fontName;
        std::optional<float> fontSize;
        std::optional<Color3B> titleColor;
        RefPtr<Node> background;
        Size backgroundSize;  ///< As it came, before it was stretched.
    };

    template <class T>
    T lookUp(std::optional<T> Look::*field, State state, T fallback) const;
    const Look& lookWithBackground(State state) const;

    std::array<Look, 3> _looks;
    RefPtr<Label> _label;
    LocalizationModel _localizationModel;
    LocalizationModelV2 _localizationModelV2;
};

}  // namespace engine
