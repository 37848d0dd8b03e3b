#include "engine/core/EngineConfig.h"
#include "engine/render/SpriteFrameCache.h"
#include "sandove/timeline/KeyframeSteps.h"
#include "sandove/timeline/VUZAnimationManager.h"

namespace sandove {

using engine::SpriteFrame;

void VUZAnimationManager::setAreaId(const std::string& areaId) {
    if (areaId == _areaId) return;
    _areaId = areaId;
    _mergeListener.reset();
    if (areaId.empty()) return;
    _mergeListener = engine::ScopedListener(engine::Node::kMergeFinishedEvent, [this](engine::CustomEvent& event) {
        const auto* merged = static_cast<const std::string*>(event.userData);
        if (merged && *merged == _areaId) resetSpriteFrameOfAllChildrenAnimtion();
    });
}

void VUZAnimationManager::setReaderPlist(SheetSet sheets, SheetSet secondSet) {
    _sheets = std::move(sheets);
    _secondSet = std::move(secondSet);
}

void VUZAnimationManager::addSpriteFrameForNode(engine::Node* node, const std::string& property, std::string frameName,
                                                std::string sheet) {
    editEntryOf(node).frameNames[property] = {std::move(frameName), std::move(sheet)};
}

SpriteFrame* VUZAnimationManager::getSpriteFrameByName(const std::string& frameName, const std::string& sheet,
                                                       bool useFallback) {
    if (_sheets.empty()) _sheets = mergedSheetsOf(_areaId);
    if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName, _sheets)) return frame;
    if (auto* merged = findMergedFrame(_areaId, frameName)) return merged;

    SpriteFrame* frame = findFrameInSheets(frameName, _sheets);
    const bool byNameAlone = engine::EngineConfig::getIgnoreScenePath();
    if (!byNameAlone && !sheet.empty()) {
        frame = findFrameInSheets(frameName, {_rootPath + sheet});
    } else if (auto* whole = frameOfImage(_rootPath + frameName, byNameAlone ? frameName : _rootPath + frameName)) {
        frame = whole;
    }
    return frame || !useFallback ? frame : placeholderFor(frameName);
}

void VUZAnimationManager::resetSpriteFrameOfAllChildrenAnimtion() {
    for (const auto& key : _frameKeyframes) {
        const engine::Value& names = key->getValue();
        key->setObject(getSpriteFrameByName(elementOf(names, 1).asString(), elementOf(names, 0).asString(), true));
    }
    for (AnimatedNode& entry : _nodes) {
        for (const auto& [property, name] : entry.frameNames) {
            const auto stored = entry.objects.find(property);
            if (stored == entry.objects.end() || !dynamic_cast<SpriteFrame*>(stored->second.get())) continue;
            if (SpriteFrame* frame = getSpriteFrameByName(name.frame, name.sheet, true)) stored->second = frame;
        }
    }
}

}  // namespace sandove
