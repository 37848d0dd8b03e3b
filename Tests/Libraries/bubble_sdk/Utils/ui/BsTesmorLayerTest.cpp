/*
 * Runs a small behavior tree through a layer and checks what the layer passes between the tree and
 * its listeners. The fixture writes the tree as an asset, and each test makes its own layer on a
 * fresh stage. Variables set on the layer feed the tree, its notifications come back through the
 * registered callback, and ending the wait resumes the tree.
 */
#include "bubble_sdk/Utils/ui/BsTesmorLayer.h"

#include <gmock/gmock.h>

#include "engine/core/FileUtils.h"
#include "sandove/trees/BTManger.h"
#include "sandove/trees/TesmorNotifyWaiters.h"
#include "sandove/trees/VuzBehaviorLoader.h"
#include "support/Sandbox.h"
#include "support/stage/Stage.h"

namespace {

using testing::ElementsAre;

class TreeHost : public testing::Test {
protected:
    TreeHost() {
        engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
        sandove::tesmorBtLoader::addMetaToVuzLader();
        BTManger::getInstance();
        // It tells the game its coder and global variables, waits for the game, and tells it again.
        support::writeAsset("hostTell.xml", R"X(<tree><sequence>
            <action call="storageTemporaryVariablesString('name', getCoderString('who'))"/>
            <action call="storageTemporaryVariablesString('param', getGlobalString('where'))"/>
            <action call="notifyDevelopmentWithParamAndNodeWait('b', 'name', 'param', 'badge')"/>
            <action call="getNotifyDevelopmentState('')"/>
            <action call="notifyDevelopment('b', 'name')"/>
        </sequence></tree>)X");
    }

    support::Stage stage;
};

TEST_F(TreeHost, HandsTheTreesNotificationsToTheGame) {
    BsTesmorLayer::setGlobalDataVar("where", "home");
    BsTesmorLayer* layer = stage.add(BsTesmorLayer::create("treeHost"));
    ASSERT_NE(layer->getTesmorVuzManger(), nullptr);
    layer->setCoderDataVar("who", "nobody");
    // Nobody listens yet: the notification is dropped and the tree waits on.
    EXPECT_EQ(layer->runTesmorWhitFunName("tell", {}, {}), "hostTell::1");

    // The waiter and node are kept outside the callback, since the wait is ended only after the
    // run has returned.
    std::vector<std::string> heard;
    sandove::NotifyDevelopmentWaiter* waiting = nullptr;
    engine::Node* node = nullptr;
    layer->registerOnNotify([&](const TesmorNotifyData& data) {
        heard.push_back(fmt::format("{}({}){}", data.name, data.param, data.wait ? " wait" : ""));
        // The comma puts both assignments under the condition, so the second notification, which
        // does not wait, leaves them alone.
        if (data.wait) waiting = data.waiter, node = data.node;
    });
    layer->setCoderDataVar("who", "guide");
    // The suffix counts runs: the unheard one took 1, so this one is 2.
    EXPECT_EQ(layer->runTesmorWhitFunName("tell", {}, {}), "hostTell::2");
    EXPECT_THAT(heard, ElementsAre("guide(home) wait"));
    ASSERT_NE(node, nullptr);
    // The node handed out sits two levels below the layer.
    EXPECT_EQ(node->getParent()->getParent(), layer);
    // Ending the wait carries the tree on within this call: the last action is heard without a
    // frame passing, and with an empty param.
    waiting->notifyDevelopmentEnd();
    EXPECT_THAT(heard, ElementsAre("guide(home) wait", "guide()"));
    EXPECT_EQ(layer->runTesmorWhitFunName("unknown", {}, {}), "");
}

TEST_F(TreeHost, CallsItsHooksAfterEnteringAndLeaving) {
    BsTesmorLayer* layer = BsTesmorLayer::create("treeHost");
    std::string calls;
    // A capital E is recorded only if the layer is already running when the hook is called, so the
    // expected "Ex" also proves the order.
    layer->registerOnEnter([&] { calls += layer->isRunning() ? "E" : "e"; });
    layer->registerOnExit([&] { calls += "x"; });
    stage.add(layer);
    layer->removeFromParent();
    EXPECT_EQ(calls, "Ex");
}

TEST_F(TreeHost, WithoutTreesItRunsNothing) {
    // This layer gets no tree manager, so a run answers with an empty name and setting a variable
    // has merely to return.
    BsTesmorLayer* layer = BsTesmorLayer::create("gem");
    EXPECT_EQ(layer->getTesmorVuzManger(), nullptr);
    EXPECT_EQ(layer->runTesmorWhitFunName("tell", {}, {}), "");
    layer->setCoderDataVar("who", "x");
}

}  // namespace
