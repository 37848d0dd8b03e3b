#pragma once

#include <gtest/gtest.h>

#include "base/Json.h"
#include "bubble_sdk/Utils/ui/QCoreLayer.h"
#include "engine/core/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "support/stage/Stage.h"

/// An empty stage with the game's own sheets loaded.
class DressedStage : public ::testing::Test {
protected:
    DressedStage() {
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath("bin", true);
        const auto resources = base::Json::parse(files->getStringFromFile("res.json"));
        for (const auto& sheet : resources["plist"].asArray()) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.asString());
        }
    }

    /// The names of the scenes that are children of a node, each followed by a blank.
    static std::string scenesOn(const engine::Node* parent) {
        std::string names;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* scene = dynamic_cast<QCoreLayer*>(child)) names += scene->getLayerName() + " ";
        }
        return names;
    }

    support::Stage stage;
};
