#pragma once

#include <memory>

#include "engine/scene/InputDispatcher.h"
#include "engine/widgets/Widget.h"

namespace engine {

class EditBox;
class Label;
class Scale9Sprite;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    /// The user changed the text; setText() does not count.
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    /// The return key ended the editing.
    virtual void editBoxReturn(EditBox*) {}
};

/// One line of text that takes the keyboard when it is touched, until return, escape or a touch elsewhere.
class EditBox : public Widget, private TextInputDelegate {
public:
    /// Scene files store these by number. The numeric and phone modes refuse other characters.
    enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
    enum class InputFlag { Plain, Password };

    ~EditBox() override;

    static EditBox* create(const Size& size, const std::string& background = "",
                           TextureResType type = TextureResType::LocalFile);

    bool initWithSizeAndBackgroundSprite(const Size& size, const std::string& background, TextureResType type);
    /// An empty name leaves the box without a background picture.
    void loadBackgroundTexture(const std::string& name, TextureResType type);
    Scale9Sprite* getBackground() const { return _background; }

    void setText(const std::string& text);
    std::string getText() const;
    void setPlaceHolder(const std::string& text);
    /// A TrueType file or the name of a system font.
    void setFontName(const std::string& name);
    void setFontSize(int size);
    int getFontSize() const;
    void setFontColor(const Color4B& color);
    /// In characters; 0 or less for no limit.
    void setMaxLength(int length) { _maxLength = length; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    void setInputFlag(InputFlag flag);

    /// The delegate is not owned, unless it is given as a unique pointer.
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    void setDelegate(std::unique_ptr<EditBoxDelegate> delegate);
    EditBoxDelegate* getDelegate() const { return _delegate; }

    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return _editing; }

    void needsLayout() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onKeyReleased(KeyCode key, Event* event) override;
    void onExit() override;

private:
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void textInputEnded() override;
    bool accepts(char32_t code) const;
    void textEdited();
    void showText();

    Node* _caret = nullptr;
    Scale9Sprite* _background = nullptr;
    Label* _label = nullptr;
    std::u32string _text;
    std::string _placeHolder;
    Color4B _fontColor = {255, 255, 255, 255};
    int _maxLength = 0;
    InputMode _inputMode = InputMode::Any;
    InputFlag _inputFlag = InputFlag::Plain;
    EditBoxDelegate* _delegate = nullptr;
    std::unique_ptr<EditBoxDelegate> _ownedDelegate;
    bool _editing = false;
};

}  // namespace engine
