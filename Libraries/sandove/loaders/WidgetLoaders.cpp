/*
 * Creates check boxes, sliders and edit boxes and applies their properties. A handler compares the
 * property's name, calls the matching setter, and otherwise passes the property up the chain of
 * loaders, through WidgetLoader to NodeLoader. Pictures go through loadFrames, which pairs a list
 * of frames with a list of loading functions by position. Callbacks go through listenerFor, which
 * resolves the selector with the reader and binds it to its target. An edit box keeps its
 * listeners in a delegate that is made when first needed.
 */
#include "sandove/loaders/WidgetLoaders.h"

#include "base/Numbers.h"
#include "engine_ext/nodes/VUZEditBox.h"
#include "engine_ext/nodes/VUZEditBoxDelegate.h"
#include "sandove/loaders/PropertyParser.h"

namespace sandove {

using namespace engine;

namespace {

/// Hands each frame to the loading function at its place, as far as both go.
template <typename W>
void loadFrames(W& widget, const std::vector<FramePath>& frames,
                std::initializer_list<void (W::*)(const std::string&, Widget::TextureResType)> loads) {
    using enum Widget::TextureResType;
    // The shorter list sets the limit. Two frames for three loading functions fill the first two
    // pictures and leave the third untouched, while a surplus frame is ignored. The enumerators
    // brought in above hide the engine's class SpriteFrame inside this function, so the name here
    // means the resource type.
    for (size_t i = 0; i < std::min(frames.size(), loads.size()); ++i) {
        (widget.*loads.begin()[i])(frames[i].path, frames[i].fromSpriteSheet ? SpriteFrame : LocalFile);
    }
}

/// Empty when nobody knows the callback.
template <typename Resolve>
auto listenerFor(const VUZReader& reader, const CallbacksData& callback, Resolve resolve) {
    // The caller passes the resolver method that fits its control, which also decides the type of
    // the listener. That lets one helper serve check boxes, sliders and edit boxes.
    return bindSelector(callback.target, resolveSelector(reader, callback, resolve));
}

VUZEditBoxDelegate& delegateOf(EditBox& box) {
    // A box with no delegate, or with one of another type, gets a new one, which the box then
    // owns. A delegate of the right type is kept. This matters when a box has both events: the
    // second call must find the delegate that already holds the first listener, because replacing
    // it would lose that listener.
    if (!dynamic_cast<VUZEditBoxDelegate*>(box.getDelegate())) box.setDelegate(std::make_unique<VUZEditBoxDelegate>());
    return static_cast<VUZEditBoxDelegate&>(*box.getDelegate());
}

}  // namespace

void WidgetLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    // The state is stored as a number, and any value but 0 means bright.
    if (property.name == "bright") return property.as<Widget>().setBright(value != 0);
    NodeLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void AbstractCheckButtonLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "isSelected") return property.as<CheckBox>().setSelected(value);
    WidgetLoader::onHandlePropTypeCheck(property, value);
}

void AbstractCheckButtonLoader::onHandlePropTypeFrameSet(const Property& property,
                                                         const std::vector<FramePath>& value) {
    // The position in the list decides the use: normal, selected, disabled. The cross has only two
    // pictures, normal and disabled, so its second entry is the disabled one.
    if (property.name == "backgrounds") {
        return loadFrames(property.as<CheckBox>(), value,
                          {&CheckBox::loadTextureBackGround, &CheckBox::loadTextureBackGroundSelected,
                           &CheckBox::loadTextureBackGroundDisabled});
    }
    if (property.name == "frontCross") {
        return loadFrames(property.as<CheckBox>(), value,
                          {&CheckBox::loadTextureFrontCross, &CheckBox::loadTextureFrontCrossDisabled});
    }
    WidgetLoader::onHandlePropTypeFrameSet(property, value);
}

Node* CheckBoxLoader::createNode(Node*, VUZReader&) {
    return CheckBox::create();
}

void CheckBoxLoader::onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) {
    // A property without callback data is dropped before its name is looked at, so the base
    // loaders do not see it either.
    if (!value) return;
    if (property.name != "clickEvent") return AbstractCheckButtonLoader::onHandlePropTypeCallbacks(property, value);
    property.as<CheckBox>().addEventListener(
        listenerFor(property.reader, *value, &VUZSelectorResolver::onResolveVUZUICheckBoxSelector));
}

Node* SliderLoader::createNode(Node*, VUZReader&) {
    auto* slider = Slider::create();
    // Turned off so that the slider keeps the size from the file when its pictures are loaded
    // later.
    if (slider) slider->ignoreContentAdaptWithSize(false);
    return slider;
}

void SliderLoader::onHandlePropTypeFrameSet(const Property& property, const std::vector<FramePath>& value) {
    auto& slider = property.as<Slider>();
    // The first frame is the bar itself and the second the part that shows the progress.
    if (property.name == "bar")
        return loadFrames(slider, value, {&Slider::loadBarTexture, &Slider::loadProgressBarTexture});
    if (property.name != "ball") return WidgetLoader::onHandlePropTypeFrameSet(property, value);
    // The ball has one picture for all its states. Each pass offers the whole list to a single
    // loading function, so the first frame is used three times: a list with one path sets normal,
    // pressed and disabled to that path. Passing the three functions together would fill only the
    // normal state. An empty list changes nothing.
    for (const auto load : {&Slider::loadSlidBallTextureNormal, &Slider::loadSlidBallTexturePressed,
                            &Slider::loadSlidBallTextureDisabled}) {
        loadFrames(slider, value, {load});
    }
}

void SliderLoader::onHandlePropTypePercent(const Property& property, int value) {
    if (property.name == "percent") return property.as<Slider>().setPercent(value);
    WidgetLoader::onHandlePropTypePercent(property, value);
}

void SliderLoader::onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) {
    if (!value) return;
    if (property.name != "valueEvent") return WidgetLoader::onHandlePropTypeCallbacks(property, value);
    property.as<Slider>().addEventListener(
        listenerFor(property.reader, *value, &VUZSelectorResolver::onResolveVUZUISliderSelector));
}

Node* EditBoxLoader::createNode(Node*, VUZReader&) {
    return create<VUZEditBox>();
}

void EditBoxLoader::onHandlePropTypeString(const Property& property, const std::string& value) {
    if (property.name == "placeHolder") return property.as<EditBox>().setPlaceHolder(value);
    if (property.name == "text") return property.as<EditBox>().setText(value);
    WidgetLoader::onHandlePropTypeString(property, value);
}

void EditBoxLoader::onHandlePropTypeIntegerLabeled(const Property& property, int value) {
    // The number from the file is taken as the enum's value without a range check, so the enum's
    // numbering is part of the file format.
    if (property.name == "inputMode") return property.as<EditBox>().setInputMode(EditBox::InputMode{value});
    WidgetLoader::onHandlePropTypeIntegerLabeled(property, value);
}

void EditBoxLoader::onHandlePropTypeFontTTF(const Property& property, const std::string& value) {
    if (property.name == "fontName") return property.as<EditBox>().setFontName(value);
    WidgetLoader::onHandlePropTypeFontTTF(property, value);
}

void EditBoxLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name != "password") return WidgetLoader::onHandlePropTypeCheck(property, value);
    // Only true has an effect. False leaves the input flag as it is.
    if (value) property.as<EditBox>().setInputFlag(EditBox::InputFlag::Password);
}

void EditBoxLoader::onHandlePropTypeFrameSet(const Property& property, const std::vector<FramePath>& value) {
    if (property.name == "background")
        return loadFrames(property.as<EditBox>(), value, {&EditBox::loadBackgroundTexture});
    WidgetLoader::onHandlePropTypeFrameSet(property, value);
}

void EditBoxLoader::onHandlePropTypeColor4(const Property& property, Color4B value) {
    if (property.name == "fontColor") return property.as<EditBox>().setFontColor(value);
    WidgetLoader::onHandlePropTypeColor4(property, value);
}

void EditBoxLoader::onHandlePropTypeFloatScale(const Property& property, float value) {
    // The size arrives as a float and goes through base::truncate before it is set.
    if (property.name == "fontSize") return property.as<EditBox>().setFontSize(base::truncate(value));
    WidgetLoader::onHandlePropTypeFloatScale(property, value);
}

void EditBoxLoader::onHandlePropTypeFloat(const Property& property, float value) {
    auto& node = property.as<VUZEditBox>();
    if (property.name == "insetLeft") return node.setInsetLeft(value);
    if (property.name == "insetTop") return node.setInsetTop(value);
    if (property.name == "insetRight") return node.setInsetRight(value);
    if (property.name == "insetBottom") return node.setInsetBottom(value);
    WidgetLoader::onHandlePropTypeFloat(property, value);
}

void EditBoxLoader::onHandlePropTypeInteger(const Property& property, int value) {
    if (property.name == "maxLength") return property.as<EditBox>().setMaxLength(value);
    WidgetLoader::onHandlePropTypeInteger(property, value);
}

void EditBoxLoader::onHandlePropTypeCallbacks(const Property& property, const std::optional<CallbacksData>& value) {
    if (!value) return;
    // The listener is resolved before the name is compared, so the resolver is asked even for an
    // event that is then passed on to the base.
    const auto listener = listenerFor(property.reader, *value, &VUZSelectorResolver::onResolveVUZUIEditBoxSelector);
    // Both events of a box share one delegate, so they can arrive in either order.
    if (property.name == "textChangedEvent") return delegateOf(property.as<EditBox>()).setTextChangeEvent(listener);
    if (property.name == "returnEvent") return delegateOf(property.as<EditBox>()).setReturnEvent(listener);
    WidgetLoader::onHandlePropTypeCallbacks(property, value);
}

}  // namespace sandove
