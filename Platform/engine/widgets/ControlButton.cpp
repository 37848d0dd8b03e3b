/*
 * Keeps one look per state and derives everything visible from them in needsLayout(), which nearly
 * every setter calls. Title, font, size and colour each fall back separately to the normal state
 * and then to a default. A background falls back together with its natural size. The layout
 * applies the current state's title to the single label, works out the button's size from title
 * and background, and then stretches all backgrounds to it, with one visible.
 */
#include "engine/widgets/ControlButton.h"

#include <bit>

#include "engine/render/Scale9Sprite.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr Size kTitleMargin(8, 2);
constexpr int kBackgroundZ = -1;

size_t slotOf(Control::State state) {
    // The states are single bits, so the position of the bit is the index: 1, 2 and 4 become 0, 1
    // and 2.
    return std::countr_zero(static_cast<unsigned>(state));
}

}  // namespace

// Defined here, where Label is a complete type; the header only declares it.
ControlButton::ControlButton() = default;
ControlButton::~ControlButton() = default;

ControlButton* ControlButton::create() {
    return engine::create<ControlButton>();
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    ControlButton* button = create();
    button->setTitleTTFForState(fontName, State::Normal);
    button->setTitleTTFSizeForState(fontSize, State::Normal);
    button->setTitleForState(title, State::Normal);
    return button;
}

bool ControlButton::init() {
    // needsLayout() uses the label, so it has to exist before the base class is initialised.
    _label = Label::create();
    _label->setHorizontalAlignment(TextHAlignment::Center);
    addProtectedChild(_label);
    // Fading or tinting the button then reaches its title and background too.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return PushControl::init();
}

void ControlButton::needsLayout() {
    const State state = getState();
    _label->setSystemFontName(getTitleTTFForState(state));
    _label->setSystemFontSize(getTitleTTFSizeForState(state));
    _label->setString(getTitleForState(state));
    _label->setColor(getTitleColorForState(state));

    const Look& shown = lookWithBackground(state);
    Vec2 natural = shown.backgroundSize.toVec2();
    // The margin counts on both sides: a title of 100 by 20 needs 116 by 24, and over a background
    // of 120 by 20 the button becomes 120 by 24.
    if (!_label->getString().empty()) {
        natural = glm::max(natural, _label->getContentSize().toVec2() + 2.0f * kTitleMargin.toVec2());
    }
    // With nothing to measure, the button keeps the content size that it was given.
    if (natural == Vec2(0)) natural = getContentSize().toVec2();
    // Each direction is decided alone, so a preferred width can go with a natural height.
    const Size& preferred = getPreferredSize();
    const Size size(preferred.width > 0 ? preferred.width : natural.x,
                    preferred.height > 0 ? preferred.height : natural.y);
    setContentSize(size);

    const Vec2 centre = size.toVec2() / 2.0f;
    _label->setPosition(centre);
    for (const Look& look : _looks) {
        if (!look.background) continue;
        // Nodes are compared, not looks, because one node may serve several states; otherwise a
        // later look could hide the node that an earlier one shows.
        look.background->setVisible(look.background.get() == shown.background.get());
        look.background->setContentSize(size);
        look.background->setPosition(centre);
    }
}

template <class T>
T ControlButton::lookUp(std::optional<T> Look::*field, State state, T fallback) const {
    // A value that was set counts even if it is empty: with "Buy" for normal and "" for
    // highlighted, the title vanishes while pressed.
    return (_looks[slotOf(state)].*field).value_or((_looks[slotOf(State::Normal)].*field).value_or(fallback));
}

const ControlButton::Look& ControlButton::lookWithBackground(State state) const {
    const Look& look = _looks[slotOf(state)];
    // The whole look is returned, so that the node and its natural size come from the same state.
    return look.background ? look : _looks[slotOf(State::Normal)];
}

void ControlButton::setTitleForState(const std::string& title, State state) {
    _looks[slotOf(state)].title = title;
    needsLayout();
}

std::string ControlButton::getTitleForState(State state) const {
    return lookUp<std::string>(&Look::title, state, "");
}

void ControlButton::setTitleTTFForState(const std::string& fontName, State state) {
    _looks[slotOf(state)].fontName = fontName;
    needsLayout();
}

std::string ControlButton::getTitleTTFForState(State state) const {
    return lookUp<std::string>(&Look::fontName, state, Label::kDefaultFontName);
}

void ControlButton::setTitleTTFSizeForState(float size, State state) {
    _looks[slotOf(state)].fontSize = size;
    needsLayout();
}

float ControlButton::getTitleTTFSizeForState(State state) const {
    return lookUp(&Look::fontSize, state, Label::kDefaultFontSize);
}

void ControlButton::setTitleColorForState(const Color3B& color, State state) {
    _looks[slotOf(state)].titleColor = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(State state) const {
    return lookUp(&Look::titleColor, state, Color3B::kWhite);
}

Label* ControlButton::getTitleLabel() const {
    return _label;
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    // The layout puts the anchor at the button's centre, so an anchor of (0, 0.5) makes the title
    // start there and run to the right.
    _label->setAnchorPoint(anchor);
}

void ControlButton::setBackgroundSpriteForState(Node* background, State state) {
    Look& look = _looks[slotOf(state)];
    // The reference keeps the old node alive until it has been compared and removed.
    const RefPtr<Node> earlier = std::exchange(look.background, background);
    const auto holdsEarlier = [&earlier](const Look& other) { return other.background.get() == earlier.get(); };
    // The old node stays a child while any state still holds it, which includes setting the same
    // node again.
    if (earlier && std::ranges::none_of(_looks, holdsEarlier)) earlier->removeFromParent();

    look.backgroundSize = background ? background->getContentSize() : Size();
    // A node that already serves another state is a child by now and must not be added twice.
    if (background && background->getParent() != this) {
        background->setIgnoreAnchorPointForPosition(false);
        background->setAnchorPoint({0.5f, 0.5f});
        addProtectedChild(background, kBackgroundZ);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, State state) {
    // A null frame clears the state's background, so the normal one shows through.
    setBackgroundSpriteForState(frame ? Scale9Sprite::createWithSpriteFrame(frame) : nullptr, state);
}

}  // namespace engine
