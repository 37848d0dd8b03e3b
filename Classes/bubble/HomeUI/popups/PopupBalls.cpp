#include "bubble/HomeUI/popups/PopupBalls.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "bubble/data/MPlayerData.h"
#include "engine/render/Sprite.h"

namespace {

constexpr std::string_view kMarked = "_marked";
constexpr std::string_view kExtension = ".png";

/// A family of pictures of balls, each of one colour, marked or not.
struct Family {
    std::string_view prefix;
    std::span<const std::string_view> colours;
};
/// The offers' balls that stand for a colour; the stone and the bomb have no mark.
constexpr std::array<std::string_view, 5> kPopupColours = {"blue", "red", "yellow", "green", "purple"};
/// The board's bubbles, which the bubble book shows too.
constexpr std::array<std::string_view, 8> kBubbleColours = {"blue", "red",    "yellow", "green",
                                                            "pink", "purple", "orange", "cyan"};
constexpr std::array<Family, 2> kFamilies = {{{"popup_ball_", kPopupColours}, {"bubble_", kBubbleColours}}};

/// The picture of that ball for the mode, or empty for any other picture.
std::string paintedFrame(std::string_view frame, bool marked) {
    if (!frame.ends_with(kExtension)) return {};
    frame.remove_suffix(kExtension.size());
    if (frame.ends_with(kMarked)) frame.remove_suffix(kMarked.size());
    for (const Family& family : kFamilies) {
        if (!frame.starts_with(family.prefix)) continue;
        const std::string_view colour = frame.substr(family.prefix.size());
        if (std::ranges::find(family.colours, colour) == family.colours.end()) continue;
        return std::string(frame).append(marked ? kMarked : "").append(kExtension);
    }
    return {};
}

void paintTree(engine::Node& node, bool marked) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(&node); sprite && sprite->getSpriteFrame()) {
        const std::string frame = paintedFrame(sprite->getSpriteFrame()->getName(), marked);
        if (!frame.empty() && frame != sprite->getSpriteFrame()->getName()) sprite->setSpriteFrame(frame);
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
