#include "bubble/HomeUI/popups/PopupBalls.h"

#include <array>
#include <string>
#include <string_view>

#include "bubble/data/MPlayerData.h"
#include "engine/render/Sprite.h"

namespace {

constexpr std::string_view kPrefix = "popup_ball_";
constexpr std::string_view kMarked = "_marked";
constexpr std::string_view kExtension = ".png";
/// The balls that stand for a colour; the stone and the bomb have no mark.
constexpr std::array<std::string_view, 5> kColours = {"blue", "red", "yellow", "green", "purple"};

/// The colour of a ball's picture, marked or not, or empty for any other picture.
std::string_view colourOf(std::string_view frame) {
    if (!frame.starts_with(kPrefix) || !frame.ends_with(kExtension)) return {};
    frame.remove_prefix(kPrefix.size());
    frame.remove_suffix(kExtension.size());
    if (frame.ends_with(kMarked)) frame.remove_suffix(kMarked.size());
    for (const std::string_view colour : kColours) {
        if (frame == colour) return colour;
    }
    return {};
}

void paintTree(engine::Node& node, bool marked) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node); sprite && sprite->getSpriteFrame()) {
        const std::string_view colour = colourOf(sprite->getSpriteFrame()->getName());
        if (!colour.empty()) {
            const std::string frame =
                std::string(kPrefix).append(colour).append(marked ? kMarked : "").append(kExtension);
            if (frame != sprite->getSpriteFrame()->getName()) sprite->setSpriteFrame(frame);
        }
    }
    for (const auto& child : node.getChildren()) paintTree(*child, marked);
}

}  // namespace

namespace PopupBalls {

void paint(engine::Node& scene) {
    paintTree(scene, MPlayerData::getInstance()->isColorBlindnessMode());
}

void follow(engine::Node& owner, engine::Node& scene) {
    paint(scene);
    owner.addCustomListener(MPlayerData::kColorBlindnessChangedEvent, [&scene](engine::CustomEvent&) { paint(scene); });
}

}  // namespace PopupBalls
