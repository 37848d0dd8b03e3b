/*
 * Shows the idle scene of the bubble, its end and its painting, driven by the answer that the
 * logic returned. An answer that destroys plays the explosion; otherwise the presence of "grids"
 * in the animation's parameters starts the painting, with a burst at once and a splash for each
 * listed cell after the delay.
 */
#include "bubble/elements/dyes/BsElm00060_Anim.h"

#include <fmt/format.h>
#include "bubble/board/view/SceneEffect.h"
#include "bubble_sdk/Utils/ui/BsUtils_Nodes.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr int kAboveBubbles = 10000;

void playOver(Node* bubbleLayer, const std::string& effect, const std::string& timeline, const Vec2& position) {
    if (auto* scene = playSceneOnce(effect, timeline, bubbleLayer, position)) scene->setLocalZOrder(kAboveBubbles);
}

}  // namespace

void BsElm00060_Anim::onElementBinded(BsElementObj* element) {
    BsElmAnimNode::onElementBinded(element);
    loadScene("elm_60", fmt::format("常态{}", Random::range(1, 2)));
}

void BsElm00060_Anim::onEventResponsed(BsElementObj*, BsEventType, float, const BsValue&, const BsEventReturn& answer) {
    playResultAnimation(answer);
    if (answer.destroy) {
        playOver(boardLayer()->getBubbleLayer(), "ef_elm_60", "爆炸", getPosition());
    } else if (answer.customAnimation.params.contains("grids")) {
        _playPainting(answer.customAnimation.params);
    }
}

void BsElm00060_Anim::_playPainting(const BsValueMap& params) const {
    Node* layer = boardLayer()->getBubbleLayer();
    playTimeline("释放");
    playOver(layer, "ef_elm_60_2", "释放", getPosition());
    for (const BsValue& cell : requiredValue(params, "grids").asValueArray()) {
        const Vec2 position = board()->getLayout()->gridToBoard(BsGrid::indexToGrid(cell.asInt()));
        // The wait equals the logic's kDelay, so the splash starts as the new colour is due. The
        // callback holds the layer and a position, not this node.
        BsUtils::delayNodeFunction([layer, position] { playOver(layer, "ef_elm_60_1", "变色", position); }, layer,
                                   requiredValue(params, "delay").asFloat());
    }
}
