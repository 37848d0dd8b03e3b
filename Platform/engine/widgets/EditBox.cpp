/*
 * Edits a line of text held as UTF-32, so that limits, deletion and password bullets count code
 * points, and converts it to UTF-8 at the edges. Opening the keyboard registers the box with the
 * input dispatcher, which then delivers typed text and deletions. closeKeyboard() only asks the
 * dispatcher to stop; the box's own state is reset in textInputEnded(). Changes to text or style
 * go through showText(), which rebuilds label and caret from the fields. The delegate hears of
 * edits by the user, and of the start and end of editing.
 */
#include "engine/widgets/EditBox.h"

#include "base/Utf8.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/InputListener.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

constexpr float kPadding = 5;
constexpr int kDefaultFontSize = 20;
constexpr float kCaretWidth = 2;
constexpr float kBlinkSeconds = 0.5f;
constexpr std::string_view kBlinkKey = "editBoxCaret";
constexpr char32_t kPasswordBullet = U'•';

}  // namespace

EditBox::~EditBox() {
    // Both are cleared first, so that a call to textInputEnded() from the dispatcher returns at
    // once and no delegate hears of a box that is being destroyed.
    _delegate = nullptr;
    _editing = false;
    InputDispatcher::getInstance()->endTextInput(this);
}

EditBox* EditBox::create(const Size& size, const std::string& background, TextureResType type) {
    // The box is in the autorelease pool before it is initialised, so a failed one is still freed.
    auto* box = autoreleased(new EditBox);
    return box->initWithSizeAndBackgroundSprite(size, background, type) ? box : nullptr;
}

bool EditBox::initWithSizeAndBackgroundSprite(const Size& size, const std::string& background, TextureResType type) {
    _background = Scale9Sprite::create();
    _background->setAnchorPoint({0.5f, 0.5f});
    _label = Label::createWithSystemFont("", Label::kDefaultFontName, kDefaultFontSize);
    _label->enableWrap(false);
    _label->setOverflow(Label::Overflow::Clamp);
    _label->setAnchorPoint({0, 0.5f});
    _caret = LayerColor::create(_fontColor);
    // The parts are in place before Widget::init(), because needsLayout() and showText() use them
    // unchecked.
    for (Node* part : std::initializer_list<Node*>{_background, _label, _caret}) addProtectedChild(part);
    if (!Widget::init()) return false;

    setContentSize(size);
    loadBackgroundTexture(background, type);
    return true;
}

void EditBox::loadBackgroundTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = findFrame(name, type);
    _background->setSpriteFrame(frame);
    _background->setVisible(frame != nullptr);
    needsLayout();
}

void EditBox::setText(const std::string& text) {
    _text = base::utf8::toUtf32Lossy(text);
    // Text set by the program is cut to the limit, but not filtered by the input mode as typed
    // text is.
    if (_maxLength > 0 && std::ssize(_text) > _maxLength) _text.resize(_maxLength);
    showText();
}

std::string EditBox::getText() const {
    return base::utf8::fromUtf32(_text).value_or("");
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeHolder = text;
    showText();
}

void EditBox::setFontName(const std::string& name) {
    _label->setSystemFontName(name);
    showText();
}

void EditBox::setFontSize(int size) {
    _label->setSystemFontSize(static_cast<float>(size));
    showText();
}

int EditBox::getFontSize() const {
    return static_cast<int>(_label->getSystemFontSize());
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    showText();
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    showText();
}

void EditBox::setDelegate(std::unique_ptr<EditBoxDelegate> delegate) {
    // Calls go through the plain pointer; the unique one only keeps the object alive.
    _ownedDelegate = std::move(delegate);
    _delegate = _ownedDelegate.get();
}

void EditBox::openKeyboard() {
    if (_editing) return;
    InputDispatcher::getInstance()->beginTextInput(this);
    // Set only after the dispatcher call: if that ends an earlier input of this same box,
    // textInputEnded() still sees false and reports nothing.
    _editing = true;
    // Key events are needed for onKeyReleased(), and are switched off again when editing ends.
    setKeyboardEnabled(true);
    // The caret is shown for half a second and hidden for half a second.
    schedule(
        kBlinkKey, [this](float) { _caret->setVisible(!_caret->isVisible()); }, kBlinkSeconds);
    showText();
    if (_delegate) _delegate->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    InputDispatcher::getInstance()->endTextInput(this);
}

void EditBox::textInputEnded() {
    // The exchange lets a repeated or nested call pass without effect, so each beginning is
    // matched by at most one end.
    if (!std::exchange(_editing, false)) return;
    setKeyboardEnabled(false);
    unschedule(kBlinkKey);
    showText();
    if (_delegate) _delegate->editBoxEditingDidEnd(this);
}

bool EditBox::onTouchBegan(Touch* touch, Event* event) {
    const bool touched = Widget::onTouchBegan(touch, event);
    // A touch that the widget does not claim counts as one elsewhere, and ends the editing.
    touched ? openKeyboard() : closeKeyboard();
    return touched;
}

void EditBox::onKeyReleased(KeyCode key, Event* event) {
    if (key != KeyCode::Back) return;
    // The key is used up here, so that it does not also trigger a back action elsewhere.
    if (event) event->stopPropagation();
    closeKeyboard();
}

void EditBox::onExit() {
    // A box that leaves the scene must not go on receiving text.
    closeKeyboard();
    Widget::onExit();
}

bool EditBox::accepts(char32_t code) const {
    // Control characters, which lie below the space, are refused in all modes.
    if (code < U' ' || (_maxLength > 0 && std::ssize(_text) >= _maxLength)) return false;
    const bool isDigit = code >= U'0' && code <= U'9';
    // A minus sign is only good as the first character.
    const bool isSign = code == U'-' && _text.empty();
    switch (_inputMode) {
        case InputMode::Numeric: return isDigit || isSign;
        // Only one decimal point is let in: typing "1.5.2" leaves "1.52".
        case InputMode::Decimal: return isDigit || isSign || (code == U'.' && _text.find(code) == _text.npos);
        case InputMode::PhoneNumber: return isDigit || std::u32string_view(U"+-()*# ").find(code) != _text.npos;
        default: return true;
    }
}

void EditBox::insertText(std::string_view text) {
    // The delegate may release the box during the calls below.
    const RefPtr<EditBox> keepAlive(this);
    const size_t lineEnd = text.find('\n');
    const size_t lengthBefore = _text.size();
    for (const char32_t code : base::utf8::toUtf32Lossy(text.substr(0, lineEnd))) {
        // Each character is checked against the text so far, so a limit of 3 turns "abcd" into
        // "abc".
        if (accepts(code)) _text += code;
    }
    // Text is only appended here, so an equal length means that everything was refused and there
    // is no change to report.
    if (_text.size() != lengthBefore) textEdited();
    // What follows the first line break is dropped: "ab\ncd" adds "ab", closes the keyboard and
    // then reports the return.
    if (lineEnd == text.npos) return;
    closeKeyboard();
    if (_delegate) _delegate->editBoxReturn(this);
}

void EditBox::deleteBackward() {
    if (_text.empty()) return;
    _text.pop_back();
    textEdited();
}

void EditBox::textEdited() {
    // The label is updated first, so the delegate finds the box in its new state.
    showText();
    if (_delegate) _delegate->editBoxTextChanged(this, getText());
}

void EditBox::needsLayout() {
    _background->setPreferredSize(getContentSize());
    _background->setPosition(getContentSize().toVec2() / 2.0f);
    showText();
}

void EditBox::showText() {
    const Size& size = getContentSize();
    // At least 1 is kept for narrow boxes, because a dimension of 0 stands for no limit below.
    const float room = std::max(size.width - 2 * kPadding, 1.0f);
    const std::u32string shown =
        _inputFlag == InputFlag::Password ? std::u32string(_text.size(), kPasswordBullet) : _text;

    // The limit is lifted so that the text's natural width can be measured; the real width is set
    // again further down.
    _label->setDimensions(0, 0);
    _label->setString(_text.empty() ? _placeHolder : base::utf8::fromUtf32(shown).value_or(""));
    // The placeholder has half the opacity of the text, so 255 becomes 127.
    _label->setTextColor(_text.empty() ? Color4B(_fontColor.rgb(), _fontColor.a / 2) : _fontColor);
    // An empty text counts as 0 wide, although the label holds the placeholder, so the caret
    // stands at the left edge.
    const float textWidth = _text.empty() ? 0 : _label->getContentSize().width;
    // While typing, a text that is too long shows its end.
    _label->setHorizontalAlignment(_editing && textWidth > room ? TextHAlignment::Right : TextHAlignment::Left);
    _label->setDimensions(room, 0);
    _label->setPosition(kPadding, size.height / 2);

    const float caretHeight = _label->getSystemFontSize();
    _caret->setContentSize({kCaretWidth, caretHeight});
    // In a box 200 wide the room is 190: a text of 60 puts the caret at 65, and one of 250 holds
    // it at 195, where the visible end is.
    _caret->setPosition(kPadding + std::min(textWidth, room), (size.height - caretHeight) / 2);
    _caret->setColor(_fontColor.rgb());
    // While editing, each change shows the caret at once, wherever the blinking was.
    _caret->setVisible(_editing);
}

}  // namespace engine
