/*
 * Loads one scene into the shared Director behind an offscreen GL view, advances it through the
 * requested times and pastes the frames side by side. The order in drawScene matters: the view
 * comes first, because showScene takes the window size from the director; then the pack, so that
 * its search path and sprite frames are in place when the scene is read; then the scene. The
 * director is ended when the view object goes out of scope, also when a later step throws.
 */
#include "preview/ScenePreview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/Json.h"
#include "engine/core/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/LayerColor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "sandove/loaders/LayerLoaders.h"
#include "sandove/reader/VUZReader.h"

namespace preview {

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
const Color4B kBackdrop{29, 117, 104, 255};

/// The director's view, for as long as the object lives.
class OffscreenView {
public:
    explicit OffscreenView(const Request& request) {
        // Only the pixel size follows the zoom. The design size stays in points, so the layout is
        // the same at any zoom: 640 by 1136 points at 0.5 gives 320 by 568 pixels.
        const auto pixels = [&](int points) { return static_cast<int>(std::lround(points * request.zoom)); };
        std::string error;
        Director* director = Director::getInstance();
        director->setGLView(GLView::createOffscreen(pixels(request.width), pixels(request.height), &error));
        if (!director->getGLView()) throw std::runtime_error(error);
        director->setDesignResolutionSize(static_cast<float>(request.width), static_cast<float>(request.height));
    }
    OffscreenView(const OffscreenView&) = delete;
    ~OffscreenView() { Director::getInstance()->end(); }
};

void openPack(const std::string& folder) {
    FileUtils* files = FileUtils::getInstance();
    files->setContentFolder(folder);
    files->addSearchPath("bin", true);
    // Sprites that pick frames by number name no sheet, so they rely on the loading screen's list.
    const auto resources = base::Json::parse(files->getStringFromFile("res.json"));
    for (const auto& sheet : resources["plist"].asArray()) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.asString());
    }
}

void playTimeline(sandove::VUZAnimationManager& player, const std::string& name) {
    // A negative id means that the scene has no timeline of this name; the error then lists those
    // it has.
    if (player.getSequenceId(name) < 0) {
        std::string names;
        for (const auto& sequence : player.getSequences()) names += fmt::format(" {}", sequence->getName());
        throw std::runtime_error(fmt::format("There is no timeline {}. The scene has:{}", name, names));
    }
    player.runAnimationsForSequenceNamed(name);
}

void showScene(const Request& request) {
    auto* library = sandove::NodeLoaderLibrary::newDefaultNodeLoaderLibrary();
    for (const char* name : {"QCoreLayer", "QCoreBtn", "QCoreBtnScale"}) {
        library->registerNodeLoader(name, makeRef<sandove::LayerLoader>());
    }
    sandove::VUZReader reader(library);
    Node* root = reader.readNodeGraphFromFile(request.scene);
    if (!root) throw std::runtime_error(fmt::format("The scene {} cannot be loaded.", request.scene));

    // Centring a holder leaves the root's own position to its timelines.
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    const Size size = root->getContentSize();
    Node* holder = Node::create();
    holder->setContentSize(window);
    // A root of 640 by 960 in a window of 640 by 1136 puts the holder at (0, 88). A root larger
    // than the window gives a negative offset, so it overhangs both sides equally.
    holder->setPosition(Vec2(window.width - size.width, window.height - size.height) / 2.0f);
    holder->addChild(root);

    Scene* scene = Scene::create();
    // Added before the holder at the same z, so it lies behind the scene.
    scene->addChild(LayerColor::create(kBackdrop));
    scene->addChild(holder);
    if (!request.timeline.empty()) playTimeline(*reader.getAnimationManager(), request.timeline);
    director->replaceScene(scene);
    director->enterNextScene();
    // An action's first step only starts it.
    director->update(0);
}

}  // namespace

Image drawScene(const Request& request) {
    const OffscreenView view(request);
    openPack(request.contentFolder);
    showScene(request);

    std::vector<float> times = request.times;
    // The loop below only moves time forward, so the times must ascend.
    std::ranges::sort(times);
    Director* director = Director::getInstance();
    const PixelRect viewport = director->getGLView()->getViewport();
    Image strip(viewport.width * static_cast<int>(times.size()), viewport.height, PixelFormat::RGBA8888);
    float now = 0;
    int left = 0;
    for (const float time : times) {
        // Splits the gap into equal steps no longer than a frame, the last ending on the requested
        // time: 0 to 0.02 s takes two steps of 0.01 s. A repeated time takes no step and shows the
        // same moment again.
        const int steps = static_cast<int>(std::ceil((time - now) / kFrame));
        for (int i = 0; i < steps; ++i) director->update((time - now) / static_cast<float>(steps));
        now = time;
        director->drawScene();
        strip.paste(director->getGLView()->readPixels(), left, 0);
        left += viewport.width;
    }
    return strip;
}

}  // namespace preview
