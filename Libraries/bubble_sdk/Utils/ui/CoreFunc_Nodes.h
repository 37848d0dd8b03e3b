#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

/// Helpers for nodes and screens. Delays are in seconds. Main thread only.
namespace CoreFunc {

inline constexpr engine::Size kDesignSize{640, 1136};

/// Waits on a child of `node`, so removing the node cancels the call.
void delayNodeFunction(std::function<void()> callback, engine::Node* node, float delay);
/// Waits on the running scene and keeps `node` alive, so the call comes even after the node has left.
void delayFunction(std::function<void()> callback, engine::Node* node, float delay);
/// Waits as one of the node's own actions.
void delayFunctionN(std::function<void(engine::Node*)> callback, engine::Node* node, float delay);

/// A lock swallows every touch. Each needs an unlock of its own.
void lockScreenByTag(int tag);
void unLockScreenByTag(int tag);
/// This one covers only what the scene holds so far at z 0 or below.
void lockScreenForSec(float seconds);

/// On a screen wider than the design, scales the node down to fit the height, and makes it that much taller.
void smartScaleHeight(engine::Node* node);
/// The same, but it takes the loss off the node's present scale and leaves its size alone.
void smartScaleHeightNoContentSize(engine::Node* node);
/// Whether the screen is taller than the design, and by how much.
bool isNeedLayout();
float getLayout();

engine::Vec2 getWorldPosition(const engine::Node* node);
void setWorldPosition(engine::Node* node, const engine::Vec2& worldPoint);
float getWorldScale(const engine::Node* node);
void setWorldScale(engine::Node* node, float scale);
/// Gives the node another parent. It keeps its place on screen and its actions.
void toOtherLayer(engine::Node* node, engine::Node* newParent, int zOrder = 0);
/// Changes the anchor without moving the node.
void setSafeAnchor(engine::Node* node, float anchorX, float anchorY);
/// Does nothing; opacity cascades by itself.
inline void setOpacity(engine::Node* /*node*/, int /*opacity*/) {}

/// Whether the touch lies on the node's content, grown by half of `extra` on every side.
bool isTouch(const engine::Touch* touch, const engine::Node* node, const engine::Size& extra = {});
/// Whether a finger has travelled too far for a tap.
bool isMove(const engine::Vec2& from, const engine::Vec2& to);

void addColorGray(engine::Sprite* sprite);
/// Every sprite of the subtree.
void addAllColorGray(engine::Node* node);

/// ".plist" may be left off the names.
void cachePlists(const std::vector<std::string>& names);
void unCachePlist(const std::vector<std::string>& names);

void playBtnEfx();

}  // namespace CoreFunc
