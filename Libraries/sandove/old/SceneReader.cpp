/*
 * Feeds scene files that begin with a short text header into the shared reader: the header is
 * checked and cut off, the rest is parsed, and the reader itself owns the parsed message. A reader
 * for a sub-scene is built from its parent but gets a fresh SceneAnimationManager. Frames are
 * looked up by name in the shared frame cache, once the sheet they name has been loaded.
 */
#include "sandove/old/SceneReader.h"

#include "base/Log.h"
#include "engine/core/EngineConfig.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "sandove/old/SceneAnimationManager.h"
#include "sandove/reader/SandoveProtobufCache.h"
#include "sandove/reader/VUZMemberVariableAssigner.h"

namespace oldscene {

using namespace engine;
using namespace sandove;

SceneReader::SceneReader(NodeLoaderLibrary* library, VUZMemberVariableAssigner* assigner, VUZSelectorResolver* resolver,
                         NodeLoaderListener* listener)
    : VUZReader(library, assigner, resolver, listener) {
    setAnimationManager(makeRef<SceneAnimationManager>());
}

SceneReader::SceneReader(const SceneReader* parent) : VUZReader(parent, makeRef<SceneAnimationManager>()) {}

std::unique_ptr<VUZReader> SceneReader::makeSubSceneReader() const {
    return std::unique_ptr<VUZReader>(new SceneReader(this));
}

const SandoveInfo::VuzFile* SceneReader::loadFile(const std::string& name) {
    const std::string bytes = FileUtils::getInstance()->getStringFromFile(name);
    if (!bytes.starts_with(kHeader)) {
        base::logError("'{}' is missing, or is no scene file", name);
        return nullptr;
    }
    // The pointer handed out is borrowed from _ownFile, so it ends with this reader or with its
    // next loadFile.
    _ownFile = parseSceneFile(std::string_view(bytes).substr(kHeader.size()), name);
    return _ownFile.get();
}

void SceneReader::reportNoLoader(const SandoveInfo::Node&, const std::string& className) const {
    base::logWarning("no corresponding node loader for {}", className);
}

void SceneReader::setUpCascading(Node& node, const Node* parent, const ValueMap& custom) const {
    const bool asked =
        dynamic_cast<VUZMemberVariableAssigner*>(&node) && lookup(custom, "CascadeOpacityEnabled").asInt() == 1;
    // Both flags are only ever switched on here, so a node that already cascades keeps doing so
    // whatever the settings say.
    if (asked || EngineConfig::getOpacitySceneEnable() || (parent && parent->isCascadeOpacityEnabled())) {
        node.setCascadeOpacityEnabled(true);
    }
    if (EngineConfig::getColorSceneEnable() || (parent && parent->isCascadeColorEnabled())) {
        node.setCascadeColorEnabled(true);
    }
}

SpriteFrame* SceneReader::resolveFrame(const std::string& frameName, const std::string& sheet, FrameUse use) {
    if (use == FrameUse::Texture) return nullptr;
    const bool fromSheet = !sheet.empty() && !EngineConfig::getIgnoreScenePath();
    if (fromSheet) loadSpriteSheet(sheet);
    SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(frameName);
    // The picture file is tried only when no sheet was used. With the sheet "ui.plist" loaded and
    // "a.png" not found, the lookup goes straight on to the placeholder for a keyframe, or to the
    // exception for a node property.
    if (!frame && !fromSheet) frame = frameOfImage(getVUZRootPath() + frameName, frameName);
    if (frame) return frame;
    if (use == FrameUse::Keyframe) return placeholderFor(frameName);
    throw std::invalid_argument("解析场景文件时发现缺少精灵帧");
}

}  // namespace oldscene
