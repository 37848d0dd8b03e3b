/*
 * Builds the default loader library for the older scene files and the two loaders that treat
 * properties differently there. The progress loader turns a frame into the timer's sprite, and the
 * particle loader takes its picture as a texture or as a frame, as the engine settings decide.
 * Those settings are read anew for each property, so a change applies from the next one.
 */
#include "engine/core/EngineConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine_ext/nodes/EXControlButton.h"
#include "sandove/loaders/ButtonLoaders.h"
#include "sandove/loaders/ParticleLoaders.h"
#include "sandove/loaders/ProgressTimerLoader.h"
#include "sandove/old/SceneReader.h"

namespace oldscene {

using namespace engine;
using namespace sandove;

namespace {

class ProgressLoader : public ProgressTimerLoader {
    void onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) override {
        if (property.name != "progressFrame") return ProgressTimerLoader::onHandlePropTypeSpriteFrame(property, value);
        // A null frame leaves the timer with the sprite it had.
        if (value) property.as<ProgressTimer>().setSprite(Sprite::createWithSpriteFrame(value));
    }
};

class ParticleLoader : public ParticleSystemQuadLoader {
    // False leaves the position type alone; it does not set it back from Grouped.
    static void groupIf(bool wanted, const Property& property) {
        if (wanted) property.as<ParticleSystem>().params().positionType = ParticleParams::PositionType::Grouped;
    }

    void onHandlePropTypeTexture(const Property& property, Texture* value) override {
        if (property.name == "texture") {
            property.as<ParticleSystem>().setTexture(value);
        } else {
            reject(property);
        }
        // This is not tied to the name test above, and it follows another setting than the one
        // used for sprite frames.
        groupIf(EngineConfig::isSceneParticlePositionTypeSettable(), property);
    }

    void onHandlePropTypeSpriteFrame(const Property& property, SpriteFrame* value) override {
        const bool fromSheets = EngineConfig::isSceneParticleUseTexturePlist();
        // With sheets in use the frame is expected under "displayFrame" and other names are
        // rejected. Without them it is expected under "texture", and other names are passed over
        // in silence.
        if (property.name == (fromSheets ? "displayFrame" : "texture")) {
            property.as<ParticleSystem>().setDisplayFrame(value);
        } else if (fromSheets) {
            reject(property);
        }
        groupIf(EngineConfig::isParticlePositionTypeGroupWhenSetTexture(), property);
    }
};

}  // namespace

NodeLoaderLibrary* SceneReader::newDefaultNodeLoaderLibrary() {
    // A name keeps its first loader, so these stand in for the usual ones.
    auto* library = autoreleased(new NodeLoaderLibrary);
    library->registerNodeLoader("ParticleSystemQuad", makeRef<ParticleLoader>());
    library->registerNodeLoader("ProgressTimer", makeRef<ProgressLoader>());
    library->registerNodeLoader("ProgressTimerLoader", makeRef<ProgressLoader>());
    library->registerNodeLoader("EXControlButton", LoaderOf<EXControlButton, PushControlLoader>::loader());
    // This has to stay last: registered earlier, the defaults would claim the four names above.
    library->registerDefaultNodeLoaders();
    return library;
}

}  // namespace oldscene
