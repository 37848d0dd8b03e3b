/*
 * Runs small behavior trees against one hand-built manager and checks what they do to variables,
 * lists, nodes, timelines, ads and the game. A test writes a tree as an XML asset, starts it by
 * function name and reads the outcome from the manager's variables, from the reports collected by
 * the debug delegate and from the notifications kept by the game delegate. A tree takes its first
 * steps inside the call that starts it; steps that wait go on in later ticks or when their waiter
 * is told to end. Some tests create a tree without running it and call its methods directly.
 */
#include "TreesTest.h"

#include <limits>

#include "engine/actions/PropertyActions.h"
#include "engine/core/FileUtils.h"
#include "engine/text/Label.h"
#include "engine_ext/services/VuzAd.h"
#include "sandove/trees/TesmorNotifyWaiters.h"
#include "sandove/trees/TesmorStepWaiters.h"
#include "support/LogCapture.h"
#include "support/Time.h"

namespace sandove {

// Notes each notification as text, such as "open(shop) wait" for a step that waits or "open(shop)"
// for one that does not. The entry is written before the waiter is ended, so whatever the end sets
// off finds this notification already listed.
void Game::onNotifyDevelopment(TesmorVuzManager*, NotifyDevelopmentWaiter* waiter, const std::string& name,
                               const std::string& param, bool wait, engine::Node* node) {
    heard.push_back(fmt::format("{}({}){}", name, param, wait ? " wait" : ""));
    lastNode = node;
    last = waiter;
    waiters.push_back(waiter);
    if (endAtOnce) waiter->notifyDevelopmentEnd();
}

// Builds the manager in the order it is used: assets and registration first, then the root and the
// two delegates, and the start of its updates last, so that no tick finds it half set up.
TreesTest::TreesTest() {
    support::useEmptyAssets();
    // The registration outlives the fixture, so the static keeps it to one for all the tests of
    // the process.
    static const bool registered = [] {
        tesmorBtLoader::addMetaToVuzLader();
        return true;
    }();
    (void)registered;
    BTManger::getInstance();
    root = stage.add(engine::Node::create());
    manager = engine::RefPtr<TesmorVuzManager>::adopt(new TesmorVuzManager);
    manager->setRootNode(root);
    manager->setDebugDelegate(&reports);
    manager->setNotifyDevelopmentDelegate(&game);
    manager->getAncestorManagers().push_back({"", manager.get()});
    manager->parseTreeMapAndStartUpdate();
}

// The manager was given the addresses of reports and game. A destructor's body runs before the
// members are destroyed, so the manager lets go of its trees while both still exist, in whatever
// order the members are declared.
TreesTest::~TreesTest() {
    manager = nullptr;
}

void TreesTest::tree(const std::string& name, const std::string& body, const std::string& folder) {
    const std::string path = folder.empty() ? name : folder + "/" + name;
    support::writeAsset(path + ".xml", "<?xml version=\"1.0\"?>\n<tree>\n" + body + "\n</tree>\n");
    trees["func"][name] = name;
    manager->setTreeMap(trees);
}

// Returns the id of the run, such as "vars::1", or an empty text when the tree cannot be made. No
// numbers are passed, only texts.
std::string TreesTest::run(const std::string& name, TesmorVuzManager::StringVars strings) {
    return manager->runTesmorWhitFunName(name, {}, strings);
}

// The parent keeps the node alive, not the returned pointer: a test that frees the node has to
// take it out of root first. The manager learns the key separately, so the key can outlast the
// node.
engine::Node* TreesTest::node(const std::string& key) {
    engine::Node* child = engine::Node::create();
    root->addChild(child);
    manager->onAssignVUZTesmorVuzManagerTesmorName(manager.get(), key.c_str(), key.c_str(), child);
    return child;
}

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Reading a variable that was never stored does not fail the tree: the read gives an empty text or
// 0 and files a report. That is why the last compare holds and the run ends with 1, although three
// reports are filed.
TEST_F(TreesTest, VariablesOfEveryScopeAndTheirReports) {
    tree("vars", R"X(<sequence>
        <action call="storageTemporaryVariables('speed', 1.5)"/>
        <action call="storageTemporaryVariablesString('word', getLocalTreeString('nothing'))"/>
        <action call="setCustomDataVar('b1', 'sum', '0.1')"/>
        <action call="addCustomDataVar('b2', 'sum', 0.2)"/>
        <action call="addCustomDataVar('b3', 'fresh', 0.0000009)"/>
        <action call="setCustomDataVar('b1', 'huge', '10000000000000')"/>
        <action call="addCustomDataVar('b2', 'huge', 1)"/>
        <action call="setGlobalDataVar('b4', 'level', '12abc')"/>
        <assign to="temporaryVariablesFloat" value="getGlobalFloat('level')"/>
        <assign to="temporaryVariablesString" value="getFunStringVar('消息参数')"/>
        <compare left="getLocalTreeFloat('speed')" op="==" right="1.5"/>
        <compare left="getCoderFloat('missing')" op="==" right="0"/>
    </sequence>)X");
    EXPECT_THAT(run("vars", {{"消息参数", "hello"}}), "vars::1");
    EXPECT_THAT(reports.ends, ElementsAre("vars::1=1"));
    std::string error;
    TesmorErrorInfo record;
    // Sums are kept as text with six decimals, cut and not rounded: 0.0000009 added to nothing
    // reads "0.000000", where rounding would give 0.000001.
    EXPECT_EQ(manager->getCustomString("sum", record), "0.300000");
    EXPECT_EQ(manager->getCustomString("fresh", record), "0.000000");
    // Too large to have millionths that an int64_t holds, and so nothing to cut.
    EXPECT_EQ(manager->getCustomString("huge", record), "9999999827968.000000");
    EXPECT_EQ(record.code, 0);
    // A global keeps the text it was given, even after a tree has read it as a number.
    EXPECT_EQ(BTManger::getInstance()->getGlobalDataVar("level", record), "12abc");
    EXPECT_THAT(reports.errors,
                ElementsAre(R"({"blockId": "", "errorDes": "字符串临时变量[nothing]没有被储存", "errorType": 1, )"
                            R"("treeName": "vars::1"})",
                            R"({"blockId": "b3", "errorDes": "[]中的没有找到[fresh]变量", "errorType": 2, )"
                            R"("treeName": "vars::1"})",
                            R"({"blockId": "", "errorDes": "[]中的没有找到[missing]变量", "errorType": 2, )"
                            R"("treeName": "vars::1"})"));
}

// Custom variables are kept as text, so a sum must be written in a form that the next read
// understands. A sum past the float range is held at the largest finite float, and a delta that is
// no number leaves the value as it was.
TEST_F(TreesTest, ACustomNumberReadsBackAsItWasWritten) {
    tree("idle", "<action call=\"getTreeState()\"/>");
    // The tree is made only to have an agent to call; it is not run here, so its body does not
    // matter.
    vuz::VuzTesmorTree* agent = manager->createTesmorTree("idle", {}, {});
    ASSERT_NE(agent, nullptr);
    constexpr float kMost = std::numeric_limits<float>::max();
    const struct {
        const char* start;
        float delta;
        float after;
    } cases[] = {
        {"3e38", 3e38f, kMost},     // past the float range: the largest finite float, where "inf" read as 0
        {"-3e38", -3e38f, -kMost},  // and the least
        {"2.5", NAN, 2.5f},         // no number to add
        {"2.5", INFINITY, kMost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        agent->setCustomDataVar("b1", "n", c.start);
        agent->addCustomDataVar("b2", "n", c.delta);
        EXPECT_EQ(agent->getCustomFloat("n"), c.after);
        agent->addCustomDataVar("b2", "n", 1);
        // For the two cases at the float limit, adding 1 changes nothing, because a float of that
        // size cannot show it; 2.5 goes on to 3.5.
        EXPECT_EQ(agent->getCustomFloat("n"), c.after + 1) << "the next sum goes on from what was kept";
    }
}

TEST_F(TreesTest, AReportStaysOneLineOfJson) {
    // By the time the tree asks for the variable, XML has turned &quot; and &#10; into a quote and
    // a line break. The report has to escape both again, or the quote would end its string early
    // and the break would split it in two.
    tree("quoted", R"X(<action call="getLocalTreeString('say &quot;hi&quot;&#10;\\ ')"/>)X");
    run("quoted");
    EXPECT_THAT(reports.errors, ElementsAre(HasSubstr(R"("errorDes": "字符串临时变量[say \"hi\"\n\\ ]没有被储存")")));
}

// Indexes count from 0 and must be below the present size, for inserting as well. Nothing can be
// inserted at index 0 of an empty list, nor at 3 in a list of three, so a value reaches the end
// only through listVarAdd.
TEST_F(TreesTest, ListsRefuseWhatIsOutOfRange) {
    TesmorErrorInfo error;
    EXPECT_EQ(manager->listVarCount("fresh"), 0);
    manager->listVarInsertBefore("l", 0, "x", error);
    EXPECT_EQ(error.text, "插入时，下标【0】超出的全局数组【l】的上限【0】");
    for (const char* value : {"a", "b", "a"}) manager->listVarAdd("l", value);
    manager->listVarDeleteOne("l", -1, error);
    EXPECT_EQ(error.text, "删除的下标【-1】超出的全局数组【l】的上限【3】");
    manager->listVarInsertBefore("l", 3, "end", error);
    EXPECT_EQ(error.text, "插入时，下标【3】超出的全局数组【l】的上限【3】");
    // From a, b, a the insert makes a, c, b, a, and the replacement makes z, c, b, a.
    manager->listVarInsertBefore("l", 1, "c", error);
    manager->listVarReplace("l", 0, "z", error);
    EXPECT_EQ(manager->getGlobalVector("l"), (std::vector<std::string>{"z", "c", "b", "a"}));
    // The record still holds the refusal from above, so it is cleared before the lookups that
    // follow.
    error = {};
    EXPECT_EQ(manager->listVarFindValueID("l", "a", error), 3);
    // A value that is not found gives 0, which is also the index of the first entry; only the
    // error record tells the two apart.
    EXPECT_EQ(manager->listVarFindValueID("l", "q", error), 0);
    EXPECT_EQ(error.text, "数组【l】中没有找到【q】");
    EXPECT_EQ(manager->listVarIndexValue("l", 4, error), "");
    EXPECT_EQ(error.text, "取值时下标【4】超出的全局数组【l】的上限【4】");
}

TEST_F(TreesTest, NumbersAndTextsAsTreesSeeThem) {
    tree("idle", "<action call=\"getTreeState()\"/>");
    vuz::VuzTesmorTree* agent = manager->createTesmorTree("idle", {}, {});
    ASSERT_NE(agent, nullptr);
    // A half goes up and not away from zero: 2.5 gives 3, but -2.5 gives -2. What lies beyond an
    // int stops at its nearest end, and no number counts as 0.
    const struct {
        float value;
        const char* rounded;
    } rounding[] = {{2.5f, "3"}, {2.4999f, "2"},        {0.3f, "0"},
                    {-3, "-3"},  {-2.5f, "-2"},         {-2.6f, "-3"},
                    {NAN, "0"},  {1e20f, "2147483647"}, {-1e20f, "-2147483648"}};
    for (const auto& c : rounding) {
        agent->storageTemporaryVariables("n", c.value);
        EXPECT_EQ(agent->numRandOperator("n"), c.rounded) << c.value;
    }
    // Digits are cut and not rounded, so 2.999 with two decimals is "2.99". The cut works on a
    // text that already has six decimals, and this is where 0.9999996 becomes "1.00": it is
    // 1.000000 before anything is cut. More decimals than six are filled with zeros.
    const struct {
        float value;
        int decimals;
        const char* text;
    } formats[] = {{2.99f, 0, "2"},         {3.14159f, 2, "3.14"},   {2.999f, 2, "2.99"},
                   {0.9999996f, 2, "1.00"}, {1.5f, 8, "1.50000000"}, {100, 1, "100.0"},
                   {-7.25f, 3, "-7.250"},   {INFINITY, 2, "inf.00"}, {-0.5f, 0, "-0"}};
    for (const auto& c : formats) EXPECT_EQ(agent->floatFormat(c.value, c.decimals), c.text) << c.value;
    // Past the 149 decimals of the smallest float's exact value, a count pads no further.
    for (const int decimals : {149, 150, std::numeric_limits<int>::max()})
        EXPECT_EQ(agent->floatFormat(1.5f, decimals), "1.5" + std::string(148, '0')) << decimals;
    agent->storageTemporaryVariables("two", 2);
    EXPECT_EQ(agent->numberOperator("two", 13), 100);
    // An unknown operation gives 0 and a report, which is looked for at the end of the test.
    EXPECT_EQ(agent->numberOperator("two", 14), 0);
    agent->storageTemporaryVariables("a", -7);
    agent->storageTemporaryVariables("b", 3);
    // The remainder takes the sign of the dividend, as in C++: -7 is -2 times 3 and -1 over.
    // "zero" was never stored, so it reads as 0 and is refused as a divisor.
    EXPECT_EQ(agent->numModOperator("a", "b"), -1);
    EXPECT_EQ(agent->numModOperator("a", "zero"), 0);
    // Leading spaces and trailing letters are passed over. What does not fit a float, or is no
    // finite number, counts as 0.
    EXPECT_EQ(agent->stringToFloat("  3.5kg"), 3.5f);
    EXPECT_EQ(agent->stringToFloat("1e40"), 0);
    EXPECT_EQ(agent->stringToFloat("nan"), 0);
    EXPECT_EQ(agent->stringToFloat("-inf"), 0);
    agent->storageTemporaryVariablesString("cn", "中文");
    // The length is in bytes: each of the two characters takes three in UTF-8.
    EXPECT_EQ(agent->stringLen("cn"), 6);
    agent->storageTemporaryVariables("hi", 1);
    agent->storageTemporaryVariables("lo", 5);
    for (int i = 0; i < 50; ++i) {
        // The bounds come in the wrong order, 5 and then 1, and still give numbers from 1 to 5.
        const float drawn = agent->randOperator("lo", "hi");
        EXPECT_TRUE(drawn >= 1 && drawn <= 5) << drawn;
    }
    EXPECT_THAT(reports.errors, testing::Contains(HasSubstr("数学处理类型[14]，我不认识")));
    EXPECT_THAT(reports.errors, testing::Contains(HasSubstr("被除数不能是0，亲")));
}

// A run that has ended stays among the pending trees until the next tick clears it, so a count of
// 1 does not mean that a tree is still at work.
TEST_F(TreesTest, ARunEndsInItsTickAndIsRemovedByTheNext) {
    tree("quick", "<action call=\"setCoderDataVar('b', 'done', 'yes')\"/>");
    tree("broken", "<action call=\"noSuchMethod('b')\"/>");
    tree("nested", "<action call=\"LogMessage('in a folder')\"/>", "Tesmor_BT");
    support::LogCapture log;
    EXPECT_EQ(run("quick"), "quick::1");
    EXPECT_EQ(manager->getPendingTreeCount(), 1u);
    EXPECT_EQ(manager->runTesmorTree("missing", {}, {}), "");
    EXPECT_EQ(run("broken"), "");
    EXPECT_EQ(log.count("broken.xml, line 3: unknown method 'noSuchMethod'"), 1);
    EXPECT_EQ(log.count("missing.xml' is missing"), 1);
    // Failed starts use up numbers too: "missing" and "broken" took 2 and 3, so this run is the
    // fourth. Neither of them appears among the ends.
    EXPECT_EQ(run("nested"), "nested::4");
    tick();
    EXPECT_EQ(manager->getRunningTreeCount(), 0u);
    EXPECT_EQ(manager->getPendingTreeCount(), 0u);
    EXPECT_THAT(reports.ends, ElementsAre("quick::1=1", "nested::4=1"));
}

// A father does not lose a tick when its sub tree or loop ends. After the start the list already
// reads child and 1.000000, so the function has ended and the first body has begun within one
// call. The third body calls onLoopEnd before it waits, and the father's entry follows directly on
// 3.000000.
TEST_F(TreesTest, SubTreesAndLoopsGoOnInTheTickTheyEnd) {
    tree("child", "<action call=\"globalListVarAdd('b', 'order', 'child')\"/>");
    tree("father", R"X(<sequence>
        <action call="customFunc('b', 'child')"/>
        <action call="getTreeState()"/>
        <action call="startLoop('body')"/>
        <action call="getLoopState('')"/>
        <action call="globalListVarAdd('b', 'order', 'father')"/>
    </sequence>)X");
    // Each iteration waits a tick, and the third ends the loop.
    tree("body", R"X(<sequence>
        <action call="globalListVarAdd('b', 'order', floatToString(getLoopTimes()))"/>
        <if>
            <compare left="getLoopTimes()" op="==" right="3"/>
            <action call="onLoopEnd()"/>
            <action call="storageTemporaryVariableBool(false)"/>
        </if>
        <action call="notifyDevelopment('b', 'nothing')"/>
        <action call="getNotifyDevelopmentState('')"/>
    </sequence>)X");
    // Only the first body has run here; it waits for its notification, and each pass below ends
    // the latest one.
    run("father");
    EXPECT_EQ(manager->getGlobalVector("order"), (std::vector<std::string>{"child", "1.000000"}));
    for (int i = 0; i < 4; ++i) {
        tick();
        // A running body's notification never ends; the loop goes on when it is replaced by the next body.
        for (const auto& waiter : std::vector<NotifyDevelopmentWaiter*>{game.last}) {
            if (waiter) waiter->notifyDevelopmentEnd();
        }
    }
    EXPECT_EQ(manager->getGlobalVector("order"),
              (std::vector<std::string>{"child", "1.000000", "2.000000", "3.000000", "father"}));
}

// The body adds an entry on every turn but the last: turn 20000 ends the loop instead, which
// leaves 19999 entries. If each turn were started from inside the one before, the stack would grow
// with the count.
TEST_F(TreesTest, ALoopWhoseBodiesEndAtOnceStaysFlat) {
    tree("count", R"X(<if>
        <compare left="getLoopTimes()" op="==" right="20000"/>
        <action call="onLoopEnd()"/>
        <action call="globalListVarAdd('b', 'n', 'x')"/>
    </if>)X");
    // The father is no loop's body itself, so its own onLoopEnd has nothing to end and its
    // getLoopTimes is 0, and the closing compare holds.
    tree("loop", R"X(<sequence>
        <action call="startLoop('count')"/>
        <action call="getLoopState('')"/>
        <action call="setCoderDataVar('b', 'done', floatToString(globalListVarCount('n')))"/>
        <action call="onLoopEnd()"/>
        <compare left="getLoopTimes()" op="==" right="0"/>
    </sequence>)X");
    const support::LogCapture log;
    // The start takes 1000 turns and each frame after it another 1000, so 19 frames reach turn
    // 20000 and the loop below has one to spare.
    run("loop");
    // A frame takes a bounded number of them, and the loop goes on in the frames after.
    for (int frame = 0; frame < 20; ++frame) stage.run(support::kFrame);
    TesmorErrorInfo error;
    EXPECT_EQ(manager->getCoderString("done", error), "19999.000000");
    // The father has polled by then, so the last body's end of the loop ends the father before the body itself.
    EXPECT_THAT(reports.ends, testing::Contains("loop::1=1"));
}

// A body that ends at once and never ends its loop no longer keeps the frame from returning.
TEST_F(TreesTest, ALoopThatNeverEndsGivesWayToTheNextFrame) {
    tree("body", "<action call=\"globalListVarAdd('b', 'n', 'x')\"/>");
    tree("loop", R"X(<sequence>
        <action call="startLoop('body')"/>
        <action call="getLoopState('')"/>
    </sequence>)X");
    const support::LogCapture log;
    run("loop");
    // The start alone uses up the bound of turns, and each frame then gets the same number again.
    EXPECT_EQ(manager->getGlobalVector("n").size(), 1000u);
    stage.run(support::kFrame);
    EXPECT_EQ(manager->getGlobalVector("n").size(), 2000u);
    // The bound has been met twice by now, in the start and in the frame, yet it is logged once.
    EXPECT_EQ(log.count("ran 1000 turns in one frame"), 1);
    // The father's end takes the loop with it.
    manager->stopAllTesmorTree();
    stage.run(support::kFrame);
    EXPECT_EQ(manager->getGlobalVector("n").size(), 2000u);
}

// A tree starts the tree that its function or loop step calls inside its own first tick. One that calls itself at once
// nests only so deep, said once: the call past that fails as a tree that cannot be made. A function's callers then
// end; a loop's goes on with its next body, within its bound of bodies in a frame.
TEST_F(TreesTest, TreesThatStartThemselvesAtOnceNestOnlySoDeep) {
    // With calls, 200 trees each add an entry, the next one cannot be made, and all 200 end. With
    // loops, the tree at depth 200 fails for the same reason, and the loop of tree 199 tries its
    // next body, 1000 times in all. That gives 199 entries from the trees above and 1000 from the
    // bodies; only the bodies end, while the 199 keep waiting.
    const struct {
        const char* name;
        const char* call;
        const char* poll;
        size_t made, ended;
    } cases[] = {{"calls", "customFunc('b', 'calls')", "getTreeState()", 200, 200},
                 {"loops", "startLoop('loops')", "getLoopState('')", 199 + 1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tree(c.name, fmt::format(R"X(<sequence>
            <action call="globalListVarAdd('b', '{}', 'x')"/>
            <action call="{}"/>
            <action call="{}"/>
        </sequence>)X",
                                 c.name, c.call, c.poll));
        // The list of ends grows over the whole test, so it is emptied for each case to count on
        // its own.
        reports.ends.clear();
        const support::LogCapture log;
        run(c.name);
        EXPECT_EQ(manager->getGlobalVector(c.name).size(), c.made);
        EXPECT_EQ(log.count("trees start one another 200 deep"), 1);
        EXPECT_EQ(reports.ends.size(), c.ended);
        // The 199 fathers of the loop case still wait here; stopping them leaves nothing running.
        manager->stopAllTesmorTree();
    }
}

// The body learns that its loop is gone only by its effects: getLoopTimes gives 0 instead of 1,
// and onLoopEnd does nothing.
TEST_F(TreesTest, ABodyOutlivingItsLoopNoLongerReachesIt) {
    tree("body", R"X(<sequence>
        <action call="storageTemporaryVariablesString('n', 'hold')"/>
        <action call="notifyDevelopmentWait('b', 'n')"/>
        <action call="getNotifyDevelopmentState('')"/>
        <action call="globalListVarAdd('b', 'seen', floatToString(getLoopTimes()))"/>
        <action call="onLoopEnd()"/>
    </sequence>)X");
    // The notification takes the loop's place as the father's waiting step, so the loop goes while its body waits.
    tree("father", R"X(<sequence>
        <action call="startLoop('body')"/>
        <action call="storageTemporaryVariablesString('n', 'other')"/>
        <action call="notifyDevelopmentWait('b', 'n')"/>
        <action call="getNotifyDevelopmentState('')"/>
    </sequence>)X");
    run("father");
    // The father's second waiting step has let go of the loop, and draining the pool frees what is
    // still held there, so the body goes on without it.
    engine::drainAutoreleasePool();
    ASSERT_THAT(game.heard, ElementsAre("hold() wait", "other() wait"));
    game.waiters[0]->notifyDevelopmentEnd();
    tick();
    EXPECT_EQ(manager->getGlobalVector("seen"), std::vector<std::string>{"0.000000"});
    // No third notification means that the loop started no further body. The father still waits
    // for "other", which is why only the body is among the ends.
    EXPECT_EQ(game.heard.size(), 2u);
    EXPECT_THAT(reports.ends, ElementsAre("body::2=1"));
}

// The rotation is waited for with getScaleAnimState: that one poll serves both kinds of action. It
// holds the sequence until the action is over, so 'done' is missing after 0.25 seconds and present
// after 0.75.
TEST_F(TreesTest, AWaitableActionEndsOnALaterFrame) {
    engine::Node* arm = node("arm");
    tree("turn", R"X(<sequence>
        <action call="storageTemporaryVariables('time', 0.5)"/>
        <action call="storageTemporaryVariables('angle', 90)"/>
        <action call="playRotationAnimWait('b', 'arm', 'time', 'angle')"/>
        <action call="getScaleAnimState('')"/>
        <action call="setCoderDataVar('b', 'done', 'yes')"/>
    </sequence>)X");
    run("turn");
    // The family's starter runs the same action outside any tree, beside the tree's own.
    TesmorErrorInfo error;
    // This scaling has no tree behind it and runs on the same node at the same time; neither
    // action may cut the other short.
    NodeScaleToTesmorManager::NodeScaleToAsyn(manager.get(), nullptr, arm, {0.5f, 2}, error);
    stage.run(0.25);
    EXPECT_EQ(manager->getCoderString("done", error), "");
    stage.run(0.5);
    EXPECT_EQ(manager->getCoderString("done", {error}), "yes");
    EXPECT_FLOAT_EQ(arm->getRotation(), 90);
    EXPECT_FLOAT_EQ(arm->getScaleX(), 2);
}

// A counting label shows whole numbers: a tree's number is cut toward zero, one beyond an int stops at its end, and
// one that is no number counts as 0.
TEST_F(TreesTest, ACountingLabelEndsOnAWholeNumberOfAnInt) {
    // The label is made here because node() creates plain nodes only.
    engine::Label* label = engine::Label::create();
    root->addChild(label);
    manager->onAssignVUZTesmorVuzManagerTesmorName(manager.get(), "count", "count", label);
    tree("idle", "<action call=\"getTreeState()\"/>");
    vuz::VuzTesmorTree* agent = manager->createTesmorTree("idle", {}, {});
    ASSERT_NE(agent, nullptr);
    agent->storageTemporaryVariables("time", 0.1f);
    const struct {
        float to;
        const char* shown;
    } cases[] = {{12.9f, "12"}, {-2.9f, "-2"}, {1e30f, "2147483647"}, {-1e30f, "-2147483648"}, {INFINITY, "2147483647"},
                 {NAN, "0"}};
    for (const auto& c : cases) {
        // The count starts at the negated target, so it has to cross the whole distance, for the
        // extreme values as well.
        agent->storageTemporaryVariables("from", -c.to);
        agent->storageTemporaryVariables("to", c.to);
        agent->labelNumberIncrease("b", "count", "time", "from", "to");
        stage.run(0.5);
        EXPECT_EQ(label->getString(), c.shown) << c.to;
    }
    // Holding a number to the range of an int is done silently, with no report.
    EXPECT_TRUE(reports.errors.empty());
}

/// A tree that stores a flight from (300, 100) to (300, 300), plays `file` on `node` with the tree "after" to run once
/// it ends, waits for it there, and tells `failure` on the node where the wait fails; `then` follows, where {0} stands
/// for the file and its points.
std::string flight(std::string_view node, std::string_view file, std::string_view failure, std::string_view then = "") {
    // The file and its points are one piece of text because they are used twice, in the wait step
    // and in what follows. The following text is a format string itself and is filled in first; it
    // is known only at run time, hence fmt::runtime.
    const std::string points = fmt::format("'{}', 'x0', 'y0', 'x1', 'y1'", file);
    return fmt::format(R"X(<sequence>
        <action call="storageTemporaryVariables('x0', 300)"/>
        <action call="storageTemporaryVariables('y0', 100)"/>
        <action call="storageTemporaryVariables('x1', 300)"/>
        <action call="storageTemporaryVariables('y1', 300)"/>
        <action call="nodeSetAnimActionWithCallBack('b1', '{1}', '{4}', 'after', 'x0', 'y0', 'x1', 'y1')"/>
        <selector>
            <sequence>
                <action call="nodeSetAnimWaitAction('b2', '{1}', {0})"/>
                <action call="getNodeAnimState('', '')"/>
            </sequence>
            <action call="setCoderDataVar('b3', '{1}', '{2}')"/>
        </selector>
        {3}
    </sequence>)X",
                       points, node, failure, fmt::format(fmt::runtime(then), points), file);
}

// A play that cannot start must end both kinds of step: the wait fails at once, and the tree that
// was to follow does not run. The first tree tries this on a node without a parent and then flies
// the box, which shows that the failure does not hold up the sequence.
TEST_F(TreesTest, AnimationFilesPlayOnlyOnNodesWithAParent) {
    // The fixture begins with empty assets, so the folder that holds the animation file has to be
    // added.
    engine::FileUtils::getInstance()->addSearchPath(BUBBLE_FIXTURE_DIR "/bin");
    engine::Node* box = node("box");
    // Nothing else owns this node, as it has no parent, so the test holds the reference.
    engine::RefPtr<engine::Node> loose = engine::Node::create();
    manager->onAssignVUZTesmorVuzManagerTesmorName(manager.get(), "loose", "loose", loose.get());
    const std::string points = "'arc', 'x0', 'y0', 'x1', 'y1'";
    tree("fly", flight("loose", "arc", "failed", R"X(<action call="nodeSetAnimWaitAction('b4', 'box', {0})"/>
        <action call="getNodeAnimState('', '')"/>
        <action call="setCoderDataVar('b5', 'box', 'landed')"/>)X"));
    tree("after", "<action call=\"setCoderDataVar('b', 'after', 'ran')\"/>");
    run("fly");
    TesmorErrorInfo error;
    EXPECT_EQ(manager->getCoderString("loose", error), "failed");
    EXPECT_EQ(manager->getAsyncWaiterCount(), 0u);
    // The flight takes longer than 1 second and is over by 2.2.
    stage.run(1);
    EXPECT_EQ(manager->getCoderString("box", error), "");
    stage.run(1.2);
    EXPECT_EQ(manager->getCoderString("box", error), "landed");
    // The points of a flight are places in the world, while a node's position is relative to its
    // parent, so the end point is converted before the two are compared.
    const engine::Vec2 end = root->convertToNodeSpace({300, 300});
    EXPECT_NEAR(box->getPositionX(), end.x, 0.01);
    EXPECT_NEAR(box->getPositionY(), end.y, 0.01);
    EXPECT_EQ(manager->getCoderString("after", error), "");
    // Two reports for one flight: the play with a tree to follow and the play that waits are each
    // refused.
    EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("播放动画文件的节点，没有父节点，所以他不能播放"),
                                            HasSubstr("播放动画文件的节点，没有父节点，所以他不能播放")));

    // So does a file that the content lacks, with a line in the tree's record.
    reports.errors.clear();
    tree("lost", flight("box", "nosuch", "missing"));
    run("lost");
    stage.run(1);
    EXPECT_EQ(manager->getCoderString("box", error), "missing");
    EXPECT_EQ(manager->getCoderString("after", error), "");
    EXPECT_EQ(manager->getAsyncWaiterCount(), 0u);
    EXPECT_THAT(reports.errors,
                ElementsAre(HasSubstr("[nosuch] 没有找到这个动画文件"), HasSubstr("[nosuch] 没有找到这个动画文件")));

    // A play abandoned with its tree stops every action of its node.
    tree("hold", fmt::format(R"X(<sequence>
        <action call="nodeSetAnimWaitAction('b', 'box', {0})"/>
        <action call="getNodeAnimState('', '')"/>
    </sequence>)X",
                             points));
    run("hold");
    // The tree did not start this rotation, but it shares the node with the play. It would reach
    // 90 after 1 second; it is stopped halfway, when the manager goes and takes the play with it.
    box->runAction(engine::RotateTo::create(1, 90));
    stage.run(0.5);
    manager = nullptr;
    engine::drainAutoreleasePool();
    stage.run(1);
    EXPECT_LT(box->getRotation(), 90);
}

// The actions belong to the node, so they run on after the manager is freed, and the scale still
// arrives at 0.5, as 'time' serves as both duration and target. The variable that "after" would
// set is gone with the manager, so the point is that both listeners can finish with nobody left to
// tell.
TEST_F(TreesTest, AFreedSceneLeavesItsWaitingStepsUnreached) {
    engine::Node* arm = node("arm");
    tree("turn", R"X(<sequence>
        <action call="storageTemporaryVariables('time', 0.5)"/>
        <action call="playRotationAnimWithCallBack('b', 'arm', 'time', 'time', 'after')"/>
        <action call="playScaleAnimWait('b', 'arm', 'time', 'time')"/>
        <action call="getScaleAnimState('')"/>
    </sequence>)X");
    tree("after", "<action call=\"setCoderDataVar('b', 'after', 'ran')\"/>");
    run("turn");
    manager = nullptr;
    stage.run(1);
    EXPECT_FLOAT_EQ(arm->getScaleX(), 0.5f);
}

// The manager knows the key but does not keep the node alive. Each use of the key files its own
// report; the notification is still sent, with no node, and only the condition fails, which ends
// the run with 2.
TEST_F(TreesTest, ANodeFreedUnderItsKeyCountsAsMissing) {
    engine::RefPtr<engine::Node> arm = node("arm");
    tree("late", R"X(<sequence>
        <action call="storageTemporaryVariablesString('name', 'look')"/>
        <action call="hiddenNode('b1', 'arm')"/>
        <action call="notifyDevelopmentWithParamAndNode('b2', 'name', 'name', 'arm')"/>
        <condition test="isHiddenNode('arm')"/>
    </sequence>)X");
    // The parent, the test's own pointer and the autorelease pool may each hold the node, so all
    // three have to let go before it is freed.
    arm->removeFromParent();
    arm = nullptr;
    engine::drainAutoreleasePool();
    run("late");
    EXPECT_THAT(game.heard, ElementsAre("look(look)"));
    EXPECT_EQ(game.lastNode, nullptr);
    EXPECT_THAT(reports.errors,
                ElementsAre(HasSubstr("没找到【】中的【arm】节点"), HasSubstr("没找到【】中的【arm】节点"),
                            HasSubstr("没找到【】中的【arm】节点")));
    EXPECT_THAT(reports.ends, ElementsAre("late::1=2"));
}

// A step that cannot act on its node files a report and lets the sequence go on, so all six steps
// are reached and give one report each, in their order.
TEST_F(TreesTest, StepsOnNodesOfTheWrongKindReportAndLeaveThem) {
    engine::Node* plain = node("plain");
    tree("kinds", R"X(<sequence>
        <action call="storageTemporaryVariablesString('image', 'x.png')"/>
        <action call="setButtonEnable('b1', 'plain', false)"/>
        <action call="setSpriteImage('b2', 'plain', 'image')"/>
        <action call="vuzProgressBar('b3', 'plain', 50)"/>
        <action call="setSpineSkelFrame('b4', 'plain', 'walk', true)"/>
        <action call="setLabelTitle('b5', 'plain', 'key')"/>
        <action call="hiddenNode('b6', 'gone')"/>
    </sequence>)X");
    run("kinds");
    EXPECT_TRUE(plain->isVisible());
    EXPECT_THAT(reports.errors,
                ElementsAre(HasSubstr("[plain] 名字对应的节点不是按钮"), HasSubstr("[plain] 名字对应的节点不是精灵"),
                            HasSubstr("[plain] 名字对应的节点不是进度条"), HasSubstr("[plain] 名字对应的节点不是骨骼"),
                            HasSubstr("[plain] 名字对应的节点不是字体"), HasSubstr("没找到【】中的【gone】节点")));
}

// Neither '12a' nor 'nine' is a number as a whole, and text that merely begins with digits is not
// taken for one. The play with a callback lets the sequence go on; the play that waits fails, and
// the selector writes 'failed'.
TEST_F(TreesTest, TimelinesThatCannotPlayEndTheirSteps) {
    tree("play", R"X(<sequence>
        <action call="playTimeLineWithCallBack('b', '12a', 'after')"/>
        <selector>
            <sequence>
                <action call="playTimeLineWait('b', 'nine')"/>
                <action call="getTimeLineState('')"/>
            </sequence>
            <action call="setCoderDataVar('b', 'failed', 'yes')"/>
        </selector>
    </sequence>)X");
    // A state polled with no step to wait for fails.
    tree("poll", R"X(<selector>
        <action call="getTreeState()"/>
        <action call="setCoderDataVar('b', 'empty', 'failed')"/>
    </selector>)X");
    run("poll");
    tree("after", "<action call=\"setCoderDataVar('b', 'after', 'ran')\"/>");
    run("play");
    TesmorErrorInfo error;
    EXPECT_EQ(manager->getCoderString("failed", error), "yes");
    EXPECT_EQ(manager->getCoderString("after", error), "");
    EXPECT_EQ(manager->getAsyncWaiterCount(), 0u);
    EXPECT_EQ(manager->getCoderString("empty", error), "failed");
}

// The game ends the first notification while it is being told, before the tree has polled for it.
// The poll must then succeed at once instead of waiting for an end that has already come.
TEST_F(TreesTest, NotificationsReachTheGameAndWaitForIt) {
    engine::Node* target = node("target");
    game.endAtOnce = true;
    tree("tell", R"X(<sequence>
        <action call="storageTemporaryVariablesString('name', 'open')"/>
        <action call="storageTemporaryVariablesString('param', 'shop')"/>
        <action call="notifyDevelopmentWithParamAndNodeWait('b', 'name', 'param', 'target')"/>
        <action call="getNotifyDevelopmentState('')"/>
        <action call="notifyDevelopmentWithParamAndNode('b', 'name', 'param', 'gone')"/>
        <action call="updateSubTesmorVariables('b', 'sub', 'shown')"/>
        <action call="messageSend('b', 'ping', 'param')"/>
    </sequence>)X");
    tree("pong", "<action call=\"setCoderDataVar('b', 'pong', getFunStringVar('消息参数'))\"/>");
    // Messages have a table of their own: "ping" is what is sent, and "pong" is the tree that
    // answers. The map is set again because it changed after tree() had passed it on.
    trees["msg"]["ping"] = "pong";
    manager->setTreeMap(trees);
    run("tell");
    EXPECT_THAT(game.heard, ElementsAre("open(shop) wait", "open(shop)", "update shown missing"));
    // The last notification named the key 'gone', and the game is told of it all the same, without
    // a node.
    EXPECT_EQ(game.lastNode, nullptr);
    TesmorErrorInfo error;
    EXPECT_EQ(manager->getCoderString("pong", error), "shop");
    // The answering tree runs inside the step that sends the message, so it ends before the sender
    // does.
    EXPECT_THAT(reports.ends, ElementsAre("pong::2=1", "tell::1=1"));
    (void)target;
}

/// An ad service that keeps its callbacks until the test calls them.
struct HeldAds : vuzprotocol::VuzAdImpl {
    void show(std::string, const vuzprotocol::AdCallback& done) override { pending.push_back(done); }
    void showVideo(std::string, const vuzprotocol::AdCallback& rewarded,
                   const vuzprotocol::AdCallback& failed) override {
        // Only one of the two callbacks is kept, so calling the entry settles the video as
        // rewarded or as failed.
        pending.push_back(rewardVideos ? rewarded : failed);
    }
    bool hasVideo(std::string placement) override { return placement == "ready"; }
    void cancelShowCallback() override { ++cancels; }
    std::vector<vuzprotocol::AdCallback> pending;
    bool rewardVideos = true;
    int cancels = 0;
};

// The two ads end differently. The interstitial's callback takes the tree straight on to its next
// step, so the video is asked for before the callback returns; the video's callback only marks the
// end and leaves the rest to a tick.
TEST_F(TreesTest, AdStepsWaitForTheAdService) {
    tree("ads", R"X(<sequence>
        <action call="showInterstitialAds('b', 'pause')"/>
        <action call="getInterstitialAdsState('')"/>
        <action call="showRewardVideoAds('b', 'gold')"/>
        <action call="getRewardVideoAdsState('')"/>
        <condition test="videoIsSuccess"/>
        <condition test="rewardVideoIsLoad('ready')"/>
        <action call="setCoderDataVar('b', 'reward', 'given')"/>
    </sequence>)X");
    // The default service never calls back, so the step waits on.
    run("ads");
    tick();
    // This first run is never answered and stays in the list while the later ones come and go.
    EXPECT_EQ(manager->getRunningTreeCount(), 1u);

    auto ads = std::make_shared<HeldAds>();
    vuzprotocol::VuzAd::getInstance()->setVuzAdImpl(ads);
    run("ads");
    ASSERT_EQ(ads->pending.size(), 1u);
    ads->pending[0]();
    ASSERT_EQ(ads->pending.size(), 2u);
    ads->pending[1]();
    TesmorErrorInfo error;
    // The rewarded video's end does not tick the tree: it goes on at the next tick.
    EXPECT_EQ(manager->getCoderString("reward", error), "");
    tick();  // adopts the tree, which was started outside a tick
    EXPECT_EQ(manager->getCoderString("reward", error), "");
    tick();
    EXPECT_EQ(manager->getCoderString("reward", error), "given");
    // A tree that is freed while its ad shows drops the service's callbacks.
    run("ads");
    manager = nullptr;
    engine::drainAutoreleasePool();
    // Two trees still wait for an ad when the manager is freed, the first run and the last, and
    // two cancels are counted.
    EXPECT_EQ(ads->cancels, 2);
    // The service belongs to a singleton that outlives the test, so a default one is put back.
    vuzprotocol::VuzAd::getInstance()->setVuzAdImpl(std::make_shared<vuzprotocol::VuzAdImpl>());
}

// The tick moves the first run to the running trees, and the second run stays pending, so one stop
// has to deal with both lists. The rotation would be over within the second that follows; 'done'
// stays unset because no tree is left to go on.
TEST_F(TreesTest, StoppingEverythingForgetsRunningAndPendingTreesUnfinished) {
    node("arm");
    tree("turn", R"X(<sequence>
        <action call="storageTemporaryVariables('time', 0.5)"/>
        <action call="storageTemporaryVariables('angle', 90)"/>
        <action call="playRotationAnimWait('b', 'arm', 'time', 'angle')"/>
        <action call="getScaleAnimState('')"/>
        <action call="setCoderDataVar('b', 'done', 'yes')"/>
    </sequence>)X");
    run("turn");
    tick();
    run("turn");
    ASSERT_EQ(manager->getRunningTreeCount(), 1u);
    ASSERT_EQ(manager->getPendingTreeCount(), 1u);
    manager->stopAllTesmorTree();
    EXPECT_EQ(manager->getRunningTreeCount(), 0u);
    EXPECT_EQ(manager->getPendingTreeCount(), 0u);
    stage.run(1);
    tick();
    TesmorErrorInfo error;
    EXPECT_EQ(manager->getCoderString("done", error), "");
}

// The position asked for is that of the world and not the one within the sub scene: the badge at
// (5, 7) under a root at (100, 200) is found at (105, 207).
TEST_F(TreesTest, ASubScenesNodeIsPlacedInTheWorld) {
    auto sub = engine::RefPtr<TesmorVuzManager>::adopt(new TesmorVuzManager);
    engine::Node* subRoot = engine::Node::create();
    engine::Node* badge = engine::Node::create();
    root->addChild(subRoot);
    subRoot->setPosition({100, 200});
    subRoot->addChild(badge);
    badge->setPosition({5, 7});
    sub->setRootNode(subRoot);
    sub->onAssignVUZTesmorVuzManagerTesmorName(sub.get(), "badge", "badge", badge);
    manager->onAssignVUZTesmorVuzManagerTesmorPath(manager.get(), "panel", sub);
    TesmorErrorInfo error;
    EXPECT_FLOAT_EQ(manager->getSubvuzNodeGlobalPostionX("panel", "badge", error), 105);
    EXPECT_FLOAT_EQ(manager->getSubvuzNodeGlobalPostionY("panel", "badge", error), 207);
    EXPECT_EQ(error.code, 0);
    // An unknown path gives 0, which could also be a real coordinate, so the error text has to be
    // read along with it.
    EXPECT_EQ(manager->getSubvuzNodeGlobalPostionX("nowhere", "badge", error), 0);
    EXPECT_THAT(error.text, HasSubstr("nowhere"));
}

// An unknown path stops only a step that has to wait for an answer. Setting a variable there files
// a report and the sequence goes on; calling a function there files one report, and the poll after
// it fails into the selector's other branch. The last step finds its path but not the node, and so
// gets a different report.
TEST_F(TreesTest, SubScenesAreReachedByTheirPaths) {
    auto sub = engine::RefPtr<TesmorVuzManager>::adopt(new TesmorVuzManager);
    // This root is not attached to a parent, so the test holds it for as long as the sub scene is
    // used.
    engine::RefPtr<engine::Node> subRoot = engine::Node::create();
    sub->setRootNode(subRoot);
    manager->onAssignVUZTesmorVuzManagerTesmorPath(manager.get(), "panel", sub);
    tree("subs", R"X(<sequence>
        <action call="setSubTesmorCoderDataVar('b1', 'panel', 'who', 'me')"/>
        <action call="setSubTesmorCoderDataVar('b2', 'nowhere', 'who', 'me')"/>
        <selector>
            <sequence>
                <action call="vuzCustomFunc('b3', 'nowhere', 'subs')"/>
                <action call="getSubVuzTreeState('')"/>
            </sequence>
            <action call="setCoderDataVar('b4', 'call', 'failed')"/>
        </selector>
        <action call="hiddenVuzNode('b5', 'panel', 'missing')"/>
    </sequence>)X");
    run("subs");
    TesmorErrorInfo error;
    EXPECT_EQ(sub->getCoderString("who", error), "me");
    EXPECT_EQ(manager->getCoderString("call", error), "failed");
    EXPECT_THAT(reports.errors, ElementsAre(HasSubstr("找不到这个路径[nowhere]对应的vuz文件"),
                                            HasSubstr("找不到这个路径[nowhere]对应的vuz文件"),
                                            HasSubstr("没找到【】中的【missing】节点")));
}

/// Told when a tree ends; it may leave the tree's list, or add another to it, while it is told.
struct EndWatcher : vuz::VuzTesmorTreeDelegate {
    void onTreeRunningEnd(vuz::VuzTesmorTree* tree, int status, std::string) override {
        ends.push_back(status);
        if (leaves) tree->removeVuzTesmorTreeDelegate(this);
        // The exchange clears the pointer before the call, so the other watcher is added once,
        // however often this one is told.
        if (adds) tree->addVuzTesmorTreeDelegate(std::exchange(adds, nullptr));
    }
    std::vector<int> ends;
    bool leaves = false;
    EndWatcher* adds = nullptr;
};

// The list of delegates may change while the end is being told, and nobody may be skipped or
// reached after leaving. The status is 2 because the tree polls a state with nothing to wait for,
// which fails.
TEST_F(TreesTest, EveryDelegateStillListedHearsTheEnd) {
    tree("fails", "<action call=\"getTreeState()\"/>");
    vuz::VuzTesmorTree* agent = manager->createTesmorTree("fails", {}, {});
    EndWatcher leaving, staying, late;
    leaving.leaves = true;
    // One added while the end is told hears it too.
    leaving.adds = &late;
    agent->addVuzTesmorTreeDelegate(&leaving);
    agent->addVuzTesmorTreeDelegate(&staying);
    // Listed twice, it is told twice.
    agent->addVuzTesmorTreeDelegate(&staying);
    {
        // One that is gone by then is not reached.
        EndWatcher gone;
        agent->addVuzTesmorTreeDelegate(&gone);
    }
    agent->runTesmorTree();
    EXPECT_THAT(leaving.ends, ElementsAre(2));
    EXPECT_THAT(staying.ends, ElementsAre(2, 2));
    EXPECT_THAT(late.ends, ElementsAre(2));
}

// The type's members are what tree files can name, so the exact count catches one that is lost or
// entered twice; adding a member means changing the number. Names are matched by case: the same
// method with a capital first letter is not found.
TEST_F(TreesTest, TheAgentTypeOffersEveryMemberOnce) {
    btree::AgentMeta::ensureLoaded();
    const btree::AgentMeta* meta = btree::AgentMeta::find(vuz::VuzTesmorTree::kTypeName);
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->getMemberCount(), 154u);
    EXPECT_NE(meta->findMethod(btree::nameId("addCustomDataVar")), nullptr);
    EXPECT_EQ(meta->findMethod(btree::nameId("AddCustomDataVar")), nullptr);
    EXPECT_NE(meta->findProperty(btree::nameId("videoIsSuccess")), nullptr);
    tesmorBtLoader::registerMeta();
    EXPECT_TRUE(btree::AgentMeta::hasTypeCreator("vector<vuz::VuzTesmorTree>"));
    // Removing the type takes its creator away again, so a name that is no longer offered cannot
    // be created.
    tesmorBtLoader::unRegisterMeta();
    EXPECT_FALSE(btree::AgentMeta::hasTypeCreator(vuz::VuzTesmorTree::kTypeName));
}

}  // namespace
}  // namespace sandove
