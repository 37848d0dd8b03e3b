/*
 * Builds one stretch of the map from a route scene and redraws it for whichever run of levels it
 * is given. init makes one node and one number per placeholder, and from then on entry i stands
 * for level _firstLevel + i. refresh moves that run and sets the look of each level in it through
 * setStatus, so it must come before calls that name a level of a new run. Hit tests and world
 * positions go through the same entries.
 */
#include "bubble/HomeUI/map/MapLayerCell.h"

#include <algorithm>

#include "bubble/HomeUI/popups/LevelLook.h"
#include "bubble/data/MPlayerData.h"
#include "bubble_sdk/Utils/ui/CoreFunc_Nodes.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"

using CoreFunc::getWorldPosition;

bool MapLayerCell::init(const std::string& sceneName) {
    auto* route = QCoreLayer::Layer(sceneName);
    if (!route) return false;
    _sceneName = sceneName;
    addChild(route);
    setContentSize(route->getContentSize());
    _levelNode = route->getOutletByName("levelNode");
    // The numbers have a parent of their own, so that they are all drawn in one batch.
    Node* labelNode = route->getOutletByName("labelNode");
    // Without either the route has no levels to show, and the map is left out.
    if (!_levelNode || !labelNode) return false;

    // The last child becomes the first level of the run. The positions are copied out first
    // because the loop below adds the real nodes to the same parent.
    for (const auto& placeholder : _levelNode->getChildren()) _positions.push_back(placeholder->getPosition());
    std::ranges::reverse(_positions);
    for (const engine::Vec2& position : _positions) {
        auto* node = QCoreLayer::Layer("地图_关卡点");
        if (!node) return false;
        _levelNode->addChild(node);
        node->setPosition(position);
        auto* label = engine::Label::createWithBMFont("字体_文本_白色.fnt", "1");
        // Without its font the number is left blank.
        if (!label) label = engine::Label::create();
        labelNode->addChild(label);
        label->setScale(0.5f);
        const Node* anchor = node->getOutletByName("lbl_anchor");
        // The number and its node have different parents, so the place goes through world space.
        // The node must already stand at its position.
        label->setPosition(labelNode->convertToNodeSpace(getWorldPosition(anchor ? anchor : node)));
        _entries.push_back({node, node->getOutletByName<QCoreLayer>("star"), label});
    }
    // A route without placeholders fails, so a built cell holds at least one level.
    return !_entries.empty();
}

void MapLayerCell::refresh(int firstLevel, int unlockedLevel, int visibleLimit) {
    _firstLevel = firstLevel;
    for (int level = firstLevel; level <= getLevelTo(); ++level) {
        _entry(level).label->setString(std::to_string(level + 1));
        // With unlockedLevel 21, level 20 is passed, 21 is current and 22 is locked; their numbers
        // read 21, 22 and 23.
        const State shown = level > unlockedLevel    ? State::Locked
                            : level == unlockedLevel ? State::Current
                                                     : State::Passed;
        setStatus(level, level > visibleLimit ? State::Hidden : shown);
    }
}

void MapLayerCell::setStatus(int level, State state) {
    // In the order of State. Hidden comes last and has no word, so it must be handled before the
    // lookup.
    constexpr const char* kStateWords[] = {"未解锁", "完成常态", "解锁循环"};
    const Entry& entry = _entry(level);
    if (state == State::Hidden) {
        entry.node->setVisible(false);
    } else {
        entry.node->playAnim(LevelLook::timeline(LevelLook::difficultyOf(level), kStateWords[static_cast<int>(state)]));
    }
    entry.label->setVisible(state != State::Hidden);

    if (state == State::Passed || state == State::Current) {
        // The clamp keeps the timeline name between 0 and 3 stars: a stored 5 plays the one for 3.
        const int stars = std::clamp(MPlayerData::getInstance()->getUserLevel(level).stars, 0, 3);
        if (entry.stars) entry.stars->playAnim(std::to_string(stars) + "星_常态");
    } else if (entry.stars) {
        entry.stars->setVisible(false);
    }
}

void MapLayerCell::showStar(int level, int, int) {
    if (QCoreLayer* stars = _entry(level).stars) stars->playAnim("3星_进入");
}

void MapLayerCell::showLevelNode(int level) {
    const Entry& entry = _entry(level);
    entry.label->setString(std::to_string(level + 1));
    // The entry is captured by value, since the effect may call this after showLevelNode has
    // returned.
    const auto settle = [entry] {
        entry.label->setVisible(true);
        entry.label->setOpacity(0);
        entry.label->runAction(engine::FadeIn::create(0.2f));
        entry.node->playAnim("普通_未解锁");
    };
    auto* effect = QCoreLayer::Layer("地图_关卡点_出现");
    // Without its effect the level node settles at once.
    if (!effect) return settle();
    addChild(effect);
    effect->setPosition(convertToNodeSpace(getLevelNodeWorldPos(level)));
    effect->playAnim("普通_出现", settle, true);
}

int MapLayerCell::checkClickLevelNode(engine::Vec2 worldPoint) const {
    const engine::Vec2 point = _levelNode->convertToNodeSpace(worldPoint);
    for (int level = _firstLevel; level <= getLevelTo(); ++level) {
        const Node* node = _entry(level).node;
        const engine::Size size = node->getBoundingBox().size;
        // The box is centred on the node: one at (100, 50) sized 40 by 40 takes x from 80 to 120
        // and y from 30 to 70. The level's state plays no part.
        if (engine::Rect(node->getPosition() - size.toVec2() / 2.0f, size).contains(point)) return level;
    }
    return -1;
}

engine::Vec2 MapLayerCell::getLevelNodeWorldPos(int level) const {
    return getWorldPosition(_entry(level).node);
}
