/*
 * Gathers node helpers in one namespace: two are CoreFunc's own functions, and two send a point, z
 * included, through a node's transform matrices.
 */
#pragma once

#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"

namespace BsUtils {

using CoreFunc::delayNodeFunction;
using CoreFunc::getWorldPosition;

/// Unlike the node's own conversions, these keep z.
inline engine::Vec3 convertToNodeSpace(const engine::Node* node, engine::Vec3 worldPoint) {
    return engine::transformPoint(node->getWorldToNodeTransform(), worldPoint);
}
inline engine::Vec3 convertToWorldSpace(const engine::Node* node, engine::Vec3 point) {
    return engine::transformPoint(node->getNodeToWorldTransform(), point);
}

}  // namespace BsUtils
