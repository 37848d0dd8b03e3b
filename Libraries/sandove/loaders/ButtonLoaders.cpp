/*
 * Applies the properties read from a scene to controls and buttons. Each handler is called for one
 * type of value, compares the property's name with those its class knows, and calls the matching
 * setter on the node. A name it doesn't know goes to the same handler of the parent class, so a
 * button's property can climb from ControlButtonLoader or VUZNodeButtonLoader through
 * PushControlLoader and ControlLoader to NodeLoader. The handlers keep nothing in the loader:
 * where one property depends on another, they read the other back from the button itself.
 */
#include "sandove/loaders/ButtonLoaders.h"

#include "engine/widgets/ControlButton.h"
#include "engine_ext/localization/LocalizationMgr.h"
#include "engine_ext/localization/LocalizationMgrV2.h"
#include "engine_ext/nodes/VUZNodeButton.h"

namespace sandove {

using namespace engine;

namespace {

/// The state that `name` is for, if it is `family` followed by a state's suffix.
std::optional<Control::State> stateOf(std::string_view name, std::string_view family) {
    // The whole remainder has to be a suffix, which keeps families with a common beginning apart.
    // With the family "title", "title|2" leaves "|2" and gives Highlighted, while "titleTTF|1"
    // leaves "TTF|1" and gives nothing.
    if (!name.starts_with(family)) return std::nullopt;
    name.remove_prefix(family.size());
    if (name == "|1") return Control::State::Normal;
    if (name == "|2") return Control::State::Highlighted;
    if (name == "|3") return Control::State::Disabled;
    return std::nullopt;
}

}  // namespace

void ControlLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    // The setters return void, so returning their call is a short way to end the handler before
    // the parent's is reached.
    if (property.name == "enabled") return property.as<Control>().setEnabled(value);
    if (property.name == "selected") return property.as<Control>().setSelected(value);
    NodeLoader::onHandlePropTypeCheck(property, value);
}

void ControlLoader::onHandlePropTypeBlockControl(const Property& property, const BlockControlData& value) {
    if (property.name != "controlEvent") return NodeLoader::onHandlePropTypeBlockControl(property, value);
    // The name is compared exactly before this point, so the target, the selector and the events
    // are registered for "controlEvent" alone.
    property.as<Control>().addTargetWithActionForControlEvents(value.target, value.selector, value.controlEvents);
    // Lets scripted play press a button that is no outlet.
    property.node->setName(value.selectorName);
}

void PushControlLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    if (property.name == "zoomOnTouchDown") return property.as<PushControl>().setZoomOnTouchDown(value);
    ControlLoader::onHandlePropTypeCheck(property, value);
}

void PushControlLoader::onHandlePropTypeSize(const Property& property, Size value) {
    // The name is matched as spelled here, with a single "r" in the middle, unlike the setter.
    // Changing the spelling would send the property on to ControlLoader instead.
    if (property.name == "preferedSize") return property.as<PushControl>().setPreferredSize(value);
    ControlLoader::onHandlePropTypeSize(property, value);
}

void PushControlLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name == "scaleRatio") return property.as<PushControl>().setScaleRatio(value);
    ControlLoader::onHandlePropTypeFloat(property, value);
}

Node* ControlButtonLoader::createNode(Node*, VUZReader&) {
    return ControlButton::create();
}

void ControlButtonLoader::onHandlePropTypeString(const Property& property, const std::string& value) {
    if (const auto state = stateOf(property.name, "title"))
        return property.as<ControlButton>().setTitleForState(value, *state);
    PushControlLoader::onHandlePropTypeString(property, value);
}

void ControlButtonLoader::onHandlePropTypeFontTTF(const Property& property, const std::string& value) {
    if (const auto state = stateOf(property.name, "titleTTF"))
        return property.as<ControlButton>().setTitleTTFForState(value, *state);
    PushControlLoader::onHandlePropTypeFontTTF(property, value);
}

void ControlButtonLoader::onHandlePropTypeFloatScale(const Property& property, float value) {
    // The size has a family of its own, "titleTTFSize", and comes as a scaled float, whereas the
    // font's name comes through the TTF handler above. Both are set per state, so "titleTTFSize|3"
    // changes the disabled title only.
    if (const auto state = stateOf(property.name, "titleTTFSize"))
        return property.as<ControlButton>().setTitleTTFSizeForState(value, *state);
    PushControlLoader::onHandlePropTypeFloatScale(property, value);
}

void ControlButtonLoader::onHandlePropTypeColor3(const Property& property, Color3B value) {
    if (const auto state = stateOf(property.name, "titleColor"))
        return property.as<ControlButton>().setTitleColorForState(value, *state);
    PushControlLoader::onHandlePropTypeColor3(property, value);
}

void ControlButtonLoader::onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) {
    const auto state = stateOf(property.name, "backgroundSpriteFrame");
    if (!state) return PushControlLoader::onHandlePropTypeSpriteFrame(property, value);
    // A null frame for a known state ends here: the button keeps the background it had, and the
    // parent is not asked.
    if (value) property.as<ControlButton>().setBackgroundSpriteFrameForState(value, *state);
}

void ControlButtonLoader::onHandlePropTypePoint(const Property& property, Vec2 value) {
    if (property.name == "labelAnchorPoint") return property.as<ControlButton>().setLabelAnchorPoint(value);
    PushControlLoader::onHandlePropTypePoint(property, value);
}

void ControlButtonLoader::onHandlePropTypeLocalization(const Property& property, const LocalizationModel& value) {
    if (property.name != "localization") return PushControlLoader::onHandlePropTypeLocalization(property, value);
    auto& button = property.as<ControlButton>();
    // The model is stored even when it is disabled or gives way to the V2 one; only the title
    // depends on the test below.
    button.setLocalizationModel(value);
    // An enabled V2 model wins in either order. If it was read first, this line leaves its title
    // in place; if it is read later, its handler replaces the title set here.
    if (!value.enabled || button.getLocalizationModelV2().enabled) return;
    // Only the normal state gets the localized text. Titles of the other states come from
    // "title|2" and "title|3".
    button.setTitleForState(LocalizationMgr::getInstance()->getString(value), Control::State::Normal);
}

void ControlButtonLoader::onHandlePropTypeLocalizationV2(const Property& property, const LocalizationModelV2& value) {
    if (property.name != "localizationV2") return PushControlLoader::onHandlePropTypeLocalizationV2(property, value);
    auto& button = property.as<ControlButton>();
    button.setLocalizationModelV2(value);
    // There is no look at the older model here, as V2 takes precedence. When V2 is disabled, the
    // title stays as it is.
    if (value.enabled)
        button.setTitleForState(LocalizationMgrV2::getInstance()->getString(value), Control::State::Normal);
}

Node* VUZNodeButtonLoader::createNode(Node*, VUZReader&) {
    return VUZNodeButton::create();
}

void VUZNodeButtonLoader::onHandlePropTypeCheck(const Property& property, bool value) {
    auto& button = property.as<VUZNodeButton>();
    // The setter takes the flag and the distance together, but they are separate properties, so
    // each handler passes the other's current value back in. If a distance of 30 is read first and
    // then a true flag, the button ends with true and 30, and the reverse order gives the same.
    if (property.name == "touchMoveCancel")
        return button.setTouchMovedCanceled(value, button.getTouchMovedCancelDistance());
    if (property.name == "swallowTouches") return button.setSwallowsTouches(value);
    PushControlLoader::onHandlePropTypeCheck(property, value);
}

void VUZNodeButtonLoader::onHandlePropTypeFloat(const Property& property, float value) {
    if (property.name != "touchMoveCancelDistance") return PushControlLoader::onHandlePropTypeFloat(property, value);
    auto& button = property.as<VUZNodeButton>();
    button.setTouchMovedCanceled(button.isTouchMovedCanceled(), value);
}

void VUZNodeButtonLoader::onHandlePropTypeWise(const Property& property, const WiseEventData& value) {
    auto& button = property.as<VUZNodeButton>();
    // The names are bound by the order of the members in WiseEventData, not by what they are
    // called there, so a change of that order changes what the setters get.
    const auto& [bank, event, params, force] = value;
    if (property.name == "wiseOnTouchDown") return button.setTouchDownAudioData(bank, event, params, force);
    if (property.name == "wiseOnTouchUpInside") return button.setTouchUpInsideAudioData(bank, event, params, force);
    PushControlLoader::onHandlePropTypeWise(property, value);
}

}  // namespace sandove
