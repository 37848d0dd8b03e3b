#include "sandove/loaders/NodeLoaderLibrary.h"

#include "engine_ext/localization/LabelLocalizer.h"
#include "sandove/loaders/ButtonLoaders.h"
#include "sandove/loaders/DisplayNodeLoaders.h"
#include "sandove/loaders/LabelLoaders.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/loaders/MenuLoaders.h"
#include "sandove/loaders/ParticleLoaders.h"
#include "sandove/loaders/ProgressTimerLoader.h"
#include "sandove/loaders/RParticleSystemLoader.h"
#include "sandove/loaders/ScrollViewLoaders.h"
#include "sandove/loaders/SkeletonLoaders.h"
#include "sandove/loaders/SpriteLoaders.h"
#include "sandove/loaders/VUZFileLoader.h"
#include "sandove/loaders/VideoPlayerLoader.h"
#include "sandove/loaders/VuzBakeNodeLoader.h"
#include "sandove/loaders/VuzLabelLoader.h"
#include "sandove/loaders/WidgetLoaders.h"

namespace sandove {
namespace {

NodeLoaderLibrary* sharedLibrary = nullptr;

}  // namespace

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    if (!sharedLibrary) {
        sharedLibrary = new NodeLoaderLibrary;
        sharedLibrary->registerDefaultNodeLoaders();
    }
    return sharedLibrary;
}

void NodeLoaderLibrary::destroyInstance() {
    if (sharedLibrary) std::exchange(sharedLibrary, nullptr)->release();
}

NodeLoaderLibrary* NodeLoaderLibrary::newDefaultNodeLoaderLibrary() {
    auto* library = engine::autoreleased(new NodeLoaderLibrary);
    library->registerDefaultNodeLoaders();
    return library;
}

void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    LabelLocalizer::install();
    add<NodeLoader>("Node");
    add<VUZFileLoader>("VUZFile");
    add<LayerLoader>("Layer");
    add<LayerColorLoader>("LayerColor");
    add<LayerGradientLoader>("LayerGradient");
    add<BlockTouchLayerLoader>("BlockTouchLayer");
    add<SpriteLoader>("Sprite");
    add<Scale9SpriteLoader>("Scale9Sprite");
    add<ProgressTimerLoader>("ProgressTimer");
    add<LabelBMFontLoader>("LabelBMFont");
    add<LabelTTFLoader>("LabelTTF");
    add<MenuLoader>("Menu");
    add<MenuItemImageLoader>("MenuItemImage");
    add<ControlButtonLoader>("ControlButton");
    add<VUZNodeButtonLoader>("VUZNodeButton");
    add<CheckBoxLoader>("UICheckBox");
    add<SliderLoader>("UISlider");
    add<EditBoxLoader>("UIEditBox");
    add<ScrollViewLoader>("ScrollView");
    add<TableViewLoader>("TableView");
    add<VideoPlayerLoader>("VideoPlayer");
    add<QWFrameActionSpriteLoader>("QWFrameActionSprite");
    add<SpriteI18nLoader>("SpriteI18n");
    add<TiledPolygonSpriteLoader>("TiledPolygonSprite");
    add<MatteNodeLoader>("MatteNode");
    add<MatteRenderNodeLoader>("MatteRenderNode");
    add<VuzSafeAreaLayerLoader>("VuzSafeAreaLayer");
    add<VuzLabelLoader>("VuzLabel");
    add<PolygonClippingNodeLoader>("VUZPolygonClippingNode");
    add<PolygonClippingNodeLoader>("VUZPolygonClippingNode2");
    add<ParticleSystemQuadLoader>("ParticleSystemQuad");
    add<QVNParticleSystemQuadLoader>("QVNParticleSystem");
    add<RParticleSystemLoader>("RParticleSystem");
    add<SkeletonAnimationLoader>("SkeletonAnimation");
    add<SkeletonAnimation4Loader>("SkeletonAnimation4");
    add<VuzBakeNodeLoader>("VuzBakeNode");
}

void NodeLoaderLibrary::registerNodeLoader(std::string_view className, NodeLoader* loader) {
    if (loader) _loaders.emplace(className, loader);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(std::string_view className) const {
    const auto found = _loaders.find(className);
    return found == _loaders.end() ? nullptr : found->second.get();
}

void NodeLoaderLibrary::purge(bool releaseLoaders) {
    if (!releaseLoaders) {
        for (const auto& [className, loader] : _loaders) loader->retain();
    }
    _loaders.clear();
}

}  // namespace sandove
