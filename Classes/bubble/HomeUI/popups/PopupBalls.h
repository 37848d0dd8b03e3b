#pragma once

namespace engine {
class Node;
}

/// The coloured balls that dress a popup ("popup_ball_red" and its kin, or the board's "bubble_red" in the bubble book)
/// wear the marks of colour-blind mode, as the board's bubbles do.
namespace PopupBalls {

/// Gives every coloured ball under `scene` the picture for the mode now.
void paint(engine::Node& scene);
/// Paints now, and again whenever the mode changes while `owner` is on stage.
void follow(engine::Node& owner, engine::Node& scene);

}  // namespace PopupBalls
