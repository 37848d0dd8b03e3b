/*
 * Measures the behaviour tree runtime in three ways: how often a tree file is opened over many
 * runs, what one tick of many waiting trees costs, and how the time for list appends grows with
 * their number. Each figure builds a Scene, which writes small tree files and sets up a manager.
 * The checks throw when the trees did not do their work, so that such a run does not pass as a
 * quick one.
 */
#include "engine/core/FileUtils.h"
#include "engine/scene/Node.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorFileManager.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzBehaviorLoader.h"
#include "sandove/trees/VuzTesmorTree.h"
#include "support/Figure.h"
#include "support/reference/ReferenceFrame.h"

namespace {

using namespace sandove;

/// Counts the tree files that the runtime opens.
struct CountingFiles final : TesmorFileManager {
    btree::File* FileOpen(const char* path, int mode) override {
        ++opened;
        return TesmorFileManager::FileOpen(path, mode);
    }
    int opened = 0;
};

/// A manager with the tree files of the figures, on a running root.
struct Scene {
    Scene() {
        // A function's static is set up once in a process, while a figure may build several
        // scenes: the appending one builds ten.
        static const bool registered = [] {
            tesmorBtLoader::addMetaToVuzLader();
            BTManger::getInstance();
            return true;
        }();
        (void)registered;
        auto* files = engine::FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + "trees/";
        files->createDirectory(folder);
        files->writeStringToFile(R"X(<tree><sequence>
            <action call="notifyDevelopmentWait('b', 'name')"/>
            <action call="getNotifyDevelopmentState('')"/>
        </sequence></tree>)X",
                                 folder + "wait.xml");
        files->writeStringToFile(R"X(<tree><action call="globalListVarAdd('b', 'list', 'x')"/></tree>)X",
                                 folder + "add.xml");
        files->addSearchPath(folder, true);
        root = engine::Node::create();
        root->onEnter();
        manager = engine::RefPtr<TesmorVuzManager>::adopt(new TesmorVuzManager);
        manager->setRootNode(root);
    }

    engine::RefPtr<engine::Node> root;
    engine::RefPtr<TesmorVuzManager> manager;
};

const bench::Figure parsing("one file run 1000 times, files opened", bench::atMost(1), [] {
    Scene scene;
    static CountingFiles files;
    for (int i = 0; i < 1000; ++i) {
        // A tree that never ran might open no file and would then meet the bar, so it has to fail
        // here.
        if (scene.manager->runTesmorTree("add", {}, {}).empty()) throw std::runtime_error("the tree did not run");
    }
    return files.opened;
});

const bench::Figure ticking("ticking 500 waiting trees, reference frames", bench::atMost(0.2), [] {
    const double frame = bench::referenceFrameSeconds();
    Scene scene;
    for (int i = 0; i < 500; ++i) scene.manager->runTesmorTree("wait", {}, {});
    // The first tick comes before the timing, so that what follows measures trees that are already
    // waiting.
    scene.manager->update(TesmorVuzManager::kTickInterval);
    if (scene.manager->getRunningTreeCount() != 500) throw std::runtime_error("the trees did not wait");
    return bench::secondsPerCall([&] { scene.manager->update(TesmorVuzManager::kTickInterval); }) / frame;
});

double secondsToAppend(int count) {
    Scene scene;
    vuz::VuzTesmorTree* tree = scene.manager->createTesmorTree("add", {}, {});
    return bench::secondsPerCall([&] {
        // Emptying the list inside the timed work makes each call start from nothing; otherwise
        // the list would grow from call to call.
        scene.manager->listVarDeleteAll("list");
        for (int i = 0; i < count; ++i) tree->globalListVarAdd("b", "list", "x");
        if (scene.manager->listVarCount("list") != static_cast<float>(count)) throw std::runtime_error("lost appends");
    });
}

// Appends of constant cost give about 10, and appends that copy the whole list would come near
// 100, so the bar of 15 tells them apart.
const bench::Figure appending("list appends, 10 times as many", bench::kLinear, [] {
    return bench::ratioInTurns([] { return secondsToAppend(100000); }, [] { return secondsToAppend(10000); });
});

}  // namespace
