/*
 * Reads scene files with VUZReader and checks what comes out: the managers, the nodes they know by
 * key, and the trees that a tap, a function, a message or a timeline sets off. A test writes its
 * trees as XML assets, reads the scene, puts it on the stage and lets frames pass, then looks at
 * the variables the trees left behind. Order trees share one global text, which tells both which
 * of them ran and in which order. Globals are read through the BTManger singleton, so they can
 * still be read once a scene and its manager are gone.
 */
#include "SceneTest.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorVuzManager.h"
#include "sandove/trees/VuzBehaviorLoader.h"

namespace sandove {
namespace {

/// A tree that adds its own name to the global text "order".
void writeOrderTree(const std::string& name, const std::string& extra = "") {
    // The first placeholder takes the name and the second the extra steps, which therefore run
    // after the name is written: running a and then b leaves "a b ", with a space after each.
    support::writeAsset(name + ".xml", fmt::format(R"X(<?xml version="1.0"?>
<tree><sequence>
    <action call="storageTemporaryVariablesString('before', getGlobalString('order'))"/>
    <action call="storageTemporaryVariablesString('me', '{} ')"/>
    <action call="setGlobalDataVar('b', 'order', stringLink('before', 'me'))"/>
    {}
</sequence></tree>)X",
                                                   name, extra));
}

// The error record is dropped, so a tree that did not run shows only as a name missing from the
// text.
std::string order() {
    TesmorErrorInfo error;
    return BTManger::getInstance()->getGlobalDataVar("order", error);
}

class TreesReaderTest : public SceneTest {
protected:
    TreesReaderTest() {
        support::useEmptyAssets();
        // A fixture is built for every test, but the initialiser of a local static runs once in
        // the process, so the registration is not repeated.
        static const bool registered = [] {
            tesmorBtLoader::addMetaToVuzLader();
            return true;
        }();
        (void)registered;
        BTManger::getInstance();
    }
};

TEST_F(TreesReaderTest, ATapInASubSceneReachesTheTreesAroundIt) {
    for (const char* name : {"subPress", "subOwn", "topPress"}) writeOrderTree(name);
    VUZReader reader(library);
    engine::Node* root = stage.add(reader.readNodeGraphFromFile("treeScene"));
    ASSERT_NE(root, nullptr);
    TesmorVuzManager* top = reader.getTesmorVuzManager();
    ASSERT_NE(top, nullptr);
    // One manager for the scene itself and one for the panel inside it.
    EXPECT_EQ(reader.getTesmorVuzManagerMapPtr().size(), 2u);
    TesmorErrorInfo error;
    TesmorVuzManager* panel = top->getTesmorVuzManagerByPath("panel", error);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(top->getNodeByKey("mark", error), nullptr);
    // The same node is known on two sides: by its key in the outer scene, and as the root of the
    // panel's own manager.
    EXPECT_EQ(top->getNodeByKey("panel", error), panel->getRootNode());

    stage.step();
    stage.tap(panel->getNodeByKey("go", error));
    // One tap starts three trees, and the tree of the outer scene runs between the two of the
    // panel.
    EXPECT_EQ(order(), "subPress topPress subOwn ");
    // The record went through the lookups above; order() uses one of its own, so this speaks for
    // the lookups alone.
    EXPECT_EQ(error.code, 0);
}

// Only a scene that runs trees, or one read inside such a scene, gets a manager; trees of a scene that does not run
// them are not read, and a node is known by its key only when it has a tree name.
TEST_F(TreesReaderTest, ManagersBelongToScenesThatRunTreesAndToWhatTheyHold) {
    auto quiet = copyOf("treePanel");
    quiet.mutable_tesmor()->set_istesmornode(false);
    // The copy must still hold trees, or the checks below would pass for want of any and say
    // nothing about the flag.
    ASSERT_FALSE(quiet.tesmor().tesmortrees().empty());
    support::writeAsset("quietPanel.sandove", quiet.SerializeAsString());
    VUZReader alone(library);
    ASSERT_NE(alone.readNodeGraphFromFile("quietPanel"), nullptr);
    EXPECT_EQ(alone.getTesmorVuzManager(), nullptr);
    EXPECT_TRUE(alone.getTesmorVuzManagerMapPtr().empty());

    auto outer = copyOf("treeScene");
    // The outer scene now holds the panel that does not run trees.
    rename(outer, "treePanel.sandove", "quietPanel.sandove");
    outer.mutable_root()->mutable_children(1)->set_tesmorname(0);  // "mark" keeps its key
    support::writeAsset("outer.sandove", outer.SerializeAsString());
    VUZReader reader(library);
    ASSERT_NE(reader.readNodeGraphFromFile("outer"), nullptr);
    TesmorVuzManager* top = reader.getTesmorVuzManager();
    ASSERT_NE(top, nullptr);
    // The map counts 1 here, where the scene with the running panel gives 2, although the quiet
    // panel has a manager that its path reaches.
    EXPECT_EQ(reader.getTesmorVuzManagerMapPtr().size(), 1u);
    TesmorErrorInfo error;
    TesmorVuzManager* panel = top->getTesmorVuzManagerByPath("panel", error);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->getTreeMap().empty());
    EXPECT_NE(panel->getNodeByKey("go", error), nullptr);
    EXPECT_EQ(top->getNodeByKey("mark", error), nullptr);
}

TEST_F(TreesReaderTest, FunctionsAndMessagesStartTheSceneTrees) {
    // 'hi' names the temporary variable whose text goes with the message, so greet receives
    // "there" as its parameter.
    writeOrderTree("hello", R"X(<action call="setCoderDataVar('b', 'who', getFunStringVar('who'))"/>
        <action call="storageTemporaryVariablesString('hi', 'there')"/>
        <action call="messageSend('b', 'greet', 'hi')"/>)X");
    writeOrderTree("greet", R"X(<action call="setCoderDataVar('b', 'heard', getFunStringVar('消息参数'))"/>)X");
    VUZReader reader(library);
    stage.add(reader.readNodeGraphFromFile("treeScene"));
    TesmorVuzManager* top = reader.getTesmorVuzManager();
    stage.step();
    // The id is made of the name and the number of the run. The message's tree runs inside this
    // call as well: the checks below find its traces with no frame in between.
    EXPECT_EQ(top->runTesmorWhitFunName("hello", {}, {{"who", "you"}}), "hello::1");
    EXPECT_EQ(top->runTesmorWhitFunName("nothing", {}, {}), "");
    TesmorErrorInfo error;
    EXPECT_EQ(top->getCoderString("who", error), "you");
    EXPECT_EQ(top->getCoderString("heard", error), "there");
    EXPECT_EQ(order(), "hello greet ");
    EXPECT_EQ(top->getFuncParamIndexs().at("hello").at("stringKeys"), std::vector<std::string>{"who"});
}

TEST_F(TreesReaderTest, TimelineStepsEndWithTheirTimelines) {
    // "after" runs when a timeline that it follows completes; "waits" notes how its own wait ended.
    writeOrderTree("after");
    // A play that completes lets the sequence go on to 'completed'; one that is stopped fails the
    // state step, and the selector turns to 'stopped'.
    support::writeAsset("waits.xml", R"X(<tree><selector>
        <sequence>
            <action call="playTimeLineWait('b', '0')"/>
            <action call="getTimeLineState('')"/>
            <action call="setGlobalDataVar('b', 'wait', 'completed')"/>
        </sequence>
        <action call="setGlobalDataVar('b', 'wait', 'stopped')"/>
    </selector></tree>)X");
    support::writeAsset("follows.xml", R"X(<tree>
        <action call="playTimeLineWithCallBack('b', '0', 'after')"/>
    </tree>)X");
    VUZReader reader(library);
    stage.add(reader.readNodeGraphFromFile("treeScene"));
    TesmorVuzManager* top = reader.getTesmorVuzManager();
    stage.step();
    TesmorErrorInfo error;
    const auto global = [&](const std::string& name) { return BTManger::getInstance()->getGlobalDataVar(name, error); };

    top->runTesmorTree("waits", {}, {});
    // The timeline has to be still playing after 0.2 seconds and over within 1, as the checks
    // count on both.
    stage.run(0.2);
    // A play with a listener of its own stops the first, which fails its step.
    top->runTesmorTree("follows", {}, {});
    // The frame lets the waiting tree poll its state again and move to the selector's other
    // branch.
    stage.step();
    EXPECT_EQ(global("wait"), "stopped");
    stage.run(1);
    // The name stands there once: the first play had no tree to follow it, and the second ran to
    // its end.
    EXPECT_EQ(order(), "after ");

    top->runTesmorTree("follows", {}, {});
    stage.run(0.2);
    TesmorErrorInfo ignored;
    // Stopping by hand is no completion, so the tree that was to follow does not run and the text
    // keeps its single name. No waiter is left behind either.
    top->stopTimeLine(ignored);
    stage.run(1);
    EXPECT_EQ(order(), "after ");
    EXPECT_EQ(top->getAsyncWaiterCount(), 0u);

    top->runTesmorTree("waits", {}, {});
    stage.run(1);
    EXPECT_EQ(global("wait"), "completed");
}

TEST_F(TreesReaderTest, TimelineStepsWithNothingToPlayEndAtOnce) {
    writeOrderTree("after");
    // 7 is a number, but the scene has no such timeline.
    support::writeAsset("nowhere.xml", R"X(<tree><sequence>
        <action call="playTimeLineWithCallBack('b', '7', 'after')"/>
        <selector>
            <sequence>
                <action call="playTimeLineWait('b', '7')"/>
                <action call="getTimeLineState('')"/>
            </sequence>
            <action call="setGlobalDataVar('b', 'wait', 'failed')"/>
        </selector>
    </sequence></tree>)X");
    VUZReader reader(library);
    stage.add(reader.readNodeGraphFromFile("treeScene"));
    TesmorVuzManager* top = reader.getTesmorVuzManager();
    stage.step();
    // Both steps are settled inside this call: the play with a tree to follow lets the sequence go
    // on, and the wait fails into the selector's other branch.
    top->runTesmorTree("nowhere", {}, {});
    TesmorErrorInfo error;
    EXPECT_EQ(BTManger::getInstance()->getGlobalDataVar("wait", error), "failed");
    EXPECT_EQ(top->getAsyncWaiterCount(), 0u);
    // Time passes before the last check, so that "after" cannot merely be late.
    stage.run(1);
    EXPECT_EQ(order(), "");
}

TEST_F(TreesReaderTest, ASceneFreedWhileItsTimelinesAreWaitedForIsLeftAlone) {
    writeOrderTree("after");
    support::writeAsset("follows.xml", R"X(<tree>
        <action call="playTimeLineWithCallBack('b', '0', 'after')"/>
    </tree>)X");
    support::writeAsset("waits.xml", R"X(<tree><sequence>
        <action call="playTimeLineWait('b', '0')"/>
        <action call="getTimeLineState('')"/>
    </sequence></tree>)X");
    // The two ways to wait differ in what stays behind: "follows" is done after its one step and
    // leaves a listener, while "waits" is itself still running.
    for (const char* tree : {"follows", "waits"}) {
        SCOPED_TRACE(tree);
        VUZReader reader(library);
        engine::RefPtr<engine::Node> root = stage.add(reader.readNodeGraphFromFile("treeScene"));
        engine::RefPtr<TesmorVuzManager> top = reader.getTesmorVuzManager();
        stage.step();
        top->runTesmorTree(tree, {}, {});
        stage.run(0.2);
        // The player goes with its scene while its listener waits; the listener outlives it with its manager.
        root->removeFromParent();
        root = nullptr;
        stage.run(1);
        // The sum covers both cases, since one of the two counts is 1 whichever tree was run.
        EXPECT_EQ(top->getRunningTreeCount() + top->getAsyncWaiterCount(), 1u);
        top = nullptr;
        stage.run(1);
        EXPECT_EQ(order(), "");
    }
}

}  // namespace
}  // namespace sandove
