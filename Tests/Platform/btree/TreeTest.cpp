/*
 * Runs small behaviour trees from memory and checks the notes their agents leave, the status of
 * each tick and the errors logged for bad files. A test adds a tree body under a name, a robot
 * makes that name its current tree, and btexec() ticks it, calling the robot's methods through the
 * entries that the loader registered. The workspace is a singleton that keeps parsed trees between
 * robots, so a test that changes a file under a used name must clear the trees first.
 */
#include <gmock/gmock.h>

#include <cstring>
#include <map>
#include <string>

#include "btree/Agent.h"
#include "btree/FileManager.h"
#include "btree/Workspace.h"
#include "support/LogCapture.h"

namespace btree {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// Tree files from a map, counting what the runtime asks of it.
class MemoryFiles : public FileManager {
public:
    // An open file over its own copy of the bytes. The read counter belongs to the MemoryFiles
    // that opened it and is held by reference, so that object has to outlive the file.
    class MemoryFile : public File {
    public:
        explicit MemoryFile(std::string bytes, int& reads) : _bytes(std::move(bytes)), _reads(reads) {}
        // There is no read position and Seek() does nothing, so a read starts at the first byte.
        // The smaller of the two lengths keeps the copy inside the bytes when more is asked for
        // than there is.
        uint32_t Read(void* destination, uint32_t length) override {
            ++_reads;
            std::memcpy(destination, _bytes.data(), std::min<size_t>(length, _bytes.size()));
            return 1;
        }
        uint32_t Write(const void*, uint32_t) override { return 0; }
        int64_t Seek(int64_t, int) override { return 0; }
        uint32_t GetSize() override { return static_cast<uint32_t>(_bytes.size()); }

    private:
        std::string _bytes;
        int& _reads;
    };

    // The path is noted before the lookup, so a file that is missing shows up in `opened` too. The
    // caller owns the result and gives it back through FileClose(), which deletes it.
    File* FileOpen(const char* path, int) override {
        opened.emplace_back(path);
        const auto found = files.find(path);
        return found == files.end() ? nullptr : new MemoryFile(found->second, reads);
    }
    void FileClose(File* file) override { delete file; }
    bool FileExists(const char* path) override { return files.contains(path); }
    // Throws for a path that is not in the map, unlike FileOpen(), which returns null.
    uint32_t FileGetSize(const char* path) override { return static_cast<uint32_t>(files.at(path).size()); }

    void add(const std::string& name, const std::string& body) {
        files["/" + name + ".xml"] = "<?xml version=\"1.0\"?>\n<tree>\n" + body + "\n</tree>\n";
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    int reads = 0;
};

/// An agent whose methods note their calls, one letter or word each.
class Robot : public Agent {
public:
    static constexpr std::string_view kTypeName = "test::Robot";
    std::string_view getClassTypeName() const override { return kTypeName; }

    void note(std::string text) { notes.push_back(std::move(text)); }
    void noteNumber(float value) { notes.push_back(fmt::format("{}", value)); }
    std::string join(std::string a, std::string b) { return a + b; }
    float half(float value) { return value / 2; }
    bool isEven(int32_t value) { return value % 2 == 0; }
    /// Running until it has been asked `steps` times.
    Status wait() { return ++polls >= steps ? Status::Success : Status::Running; }
    Status fail() { return Status::Failure; }
    void spawn(std::string tree);

    std::vector<std::string> notes;
    int polls = 0;
    int steps = 1;
    int32_t count = 0;
    float speed = 0;
    bool ready = false;
    std::string label;
    // Where spawn() collects the notes of the robots it makes. Not owned; when null, those notes
    // are dropped.
    std::vector<std::string>* shared = nullptr;
};

// Makes a second robot and ticks it once while the tick that called this method is still under
// way. The list is handed on before the tick, so a spawned robot that spawns in turn writes to the
// same one. Its own notes follow after its tick.
void Robot::spawn(std::string tree) {
    auto other = Agent::Create<Robot>();
    other->shared = shared;
    other->btsetcurrent(tree);
    other->btexec();
    if (shared) shared->insert(shared->end(), other->notes.begin(), other->notes.end());
}

class Loader : public BehaviorLoader {
public:
    // Builds the method and property table of Robot and files it under the id of the type name,
    // then registers the type so that it can be created by name. The base methods go in as well,
    // since trees here call VectorAdd and its kin beside the robot's own methods. `loads` lets a
    // test see how often the runtime asked.
    bool load() override {
        ++loads;
        auto robot = std::make_shared<AgentMeta>();
        for (MethodEntry& entry : Agent::baseMethods()) robot->RegisterMethod(entry.id, entry);
        const MethodEntry methods[] = {
            bindMethod<&Robot::note>("note"),     bindMethod<&Robot::noteNumber>("noteNumber"),
            bindMethod<&Robot::join>("join"),     bindMethod<&Robot::half>("half"),
            bindMethod<&Robot::isEven>("isEven"), bindMethod<&Robot::wait>("wait"),
            bindMethod<&Robot::fail>("fail"),     bindMethod<&Robot::spawn>("spawn")};
        for (const MethodEntry& entry : methods) robot->RegisterMethod(entry.id, entry);
        const PropertyEntry properties[] = {bindProperty<&Robot::count>("count"), bindProperty<&Robot::speed>("speed"),
                                            bindProperty<&Robot::ready>("ready"), bindProperty<&Robot::label>("label")};
        for (const PropertyEntry& entry : properties) robot->RegisterMemberProperty(entry.id, entry);
        AgentMeta::GetAgentMetas()[nameId(Robot::kTypeName)] = robot;
        AgentMeta::Register<Robot>(Robot::kTypeName);
        return true;
    }
    bool unLoad() override { return true; }
    int loads = 0;
};

class TreeTest : public testing::Test {
protected:
    TreeTest() { AgentMeta::SetBehaviorLoader(&loader); }

    // Ticks a new robot `ticks` times and leaves the status of the last tick in `last`. The robot
    // is returned so that its notes can be read.
    std::unique_ptr<Robot> run(const std::string& name, int ticks = 1) {
        auto robot = Agent::Create<Robot>();
        EXPECT_TRUE(robot->btsetcurrent(name)) << name;
        for (int i = 0; i < ticks; ++i) last = robot->btexec();
        return robot;
    }

    Loader loader;
    MemoryFiles files;
    Status last = Status::Invalid;
};

TEST_F(TreeTest, EveryNodeKindDecidesAsItShould) {
    // The top level works as a sequence: the first failure ends it, so an <if> whose test fails
    // without an else branch also keeps 'after' from being noted. Integers divide as integers: 7 /
    // 2 stores 3 in count, and 3 * 0.5 gives the 1.5 that is noted. Division by zero fails the
    // node and leaves 'on' unsaid. In the vector case 'a' and 'b' go in and 'a' comes out, so the
    // length noted is 1.
    const struct {
        const char* body;
        std::vector<std::string> notes;
        Status status;
    } cases[] = {
        {"<action call=\"note('a')\"/><action call=\"note('b')\"/>", {"a", "b"}, Status::Success},
        {"<action call=\"note('a')\"/><action call=\"fail()\"/><action call=\"note('c')\"/>", {"a"}, Status::Failure},
        {"<selector><condition test=\"false\"/><action call=\"note('b')\"/><action call=\"note('c')\"/></selector>",
         {"b"},
         Status::Success},
        {"<selector><action call=\"fail()\"/><condition test=\"isEven(3)\"/></selector>", {}, Status::Failure},
        {"<if><condition test=\"isEven(4)\"/><action call=\"note('then')\"/><action call=\"note('else')\"/></if>",
         {"then"},
         Status::Success},
        {"<if><compare left=\"2\" op=\"&gt;\" right=\"2.5\"/><action call=\"note('then')\"/>"
         "<action call=\"note('else')\"/></if>",
         {"else"},
         Status::Success},
        {"<if><condition test=\"false\"/><action call=\"note('then')\"/></if><action call=\"note('after')\"/>",
         {},
         Status::Failure},
        // Arguments: literals, properties and results of calls, ints widened where floats go.
        {"<assign to=\"label\" value=\"join('x', &quot;y&quot;)\"/><action call=\"note(join(label, label))\"/>",
         {"xyxy"},
         Status::Success},
        {"<assign to=\"speed\" value=\"3\"/><action call=\"noteNumber(half(speed))\"/>", {"1.5"}, Status::Success},
        {"<compute to=\"count\" left=\"7\" op=\"/\" right=\"2\"/><compute to=\"speed\" left=\"count\" op=\"*\" "
         "right=\"0.5\"/><action call=\"noteNumber(speed)\"/>",
         {"1.5"},
         Status::Success},
        {"<compute to=\"count\" left=\"1\" op=\"/\" right=\"0\"/><action call=\"note('on')\"/>", {}, Status::Failure},
        {"<compare left=\"'abc'\" op=\"lt\" right=\"'abd'\"/><compare left=\"ready\" op=\"!=\" right=\"true\"/>"
         "<compare left=\"-1.5e1\" op=\"==\" right=\"-15\"/>",
         {},
         Status::Success},
        {"<action call=\"VectorAdd('l', 'a')\"/><action call=\"VectorAdd('l', 'b')\"/>"
         "<action call=\"VectorRemove('l', 'a')\"/><condition test=\"VectorContains('l', 'b')\"/>"
         "<assign to=\"count\" value=\"VectorLength('l')\"/><action call=\"noteNumber(count)\"/>",
         {"1"},
         Status::Success},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        files.add("case", c.body);
        // Every case reuses the name "case", and a parsed tree is kept by name. Without this call
        // the second case would run the tree of the first.
        Workspace::getInstance()->clearTrees();
        const auto robot = run("case");
        EXPECT_EQ(robot->notes, c.notes);
        EXPECT_EQ(last, c.status);
    }
}

TEST_F(TreeTest, ATickResumesAtTheRunningNode) {
    files.add("walk",
              "<action call=\"note('start')\"/><sequence><action call=\"note('in')\"/>"
              "<if><condition test=\"wait()\"/><action call=\"note('waited')\"/></if></sequence>"
              "<action call=\"note('end')\"/>");
    auto robot = Agent::Create<Robot>();
    // wait() now gives Running twice and then Success, so the third tick is the one that gets past
    // the condition.
    robot->steps = 3;
    ASSERT_TRUE(robot->btsetcurrent("walk"));
    EXPECT_EQ(robot->btexec(), Status::Running);
    EXPECT_EQ(robot->btexec(), Status::Running);
    // Still one of each after two ticks: the second went straight to wait() and did not repeat the
    // finished steps before it.
    EXPECT_THAT(robot->notes, ElementsAre("start", "in"));
    EXPECT_EQ(robot->btexec(), Status::Success);
    EXPECT_THAT(robot->notes, ElementsAre("start", "in", "waited", "end"));

    // Reset, it begins again.
    robot->btresetcurrent();
    robot->notes.clear();
    // One tick is enough this time, because the reset concerns the tree's state and not the
    // robot's `polls`, which is already at 3.
    EXPECT_EQ(robot->btexec(), Status::Success);
    EXPECT_THAT(robot->notes, ElementsAre("start", "in", "waited", "end"));
}

TEST_F(TreeTest, AgentsOfOneFileKeepTheirOwnState) {
    files.add("pair", "<action call=\"note('a')\"/><condition test=\"wait()\"/><action call=\"note('b')\"/>");
    auto first = Agent::Create<Robot>(), second = Agent::Create<Robot>();
    // The first robot needs two polls and the second one. Their ticks interleave on one parsed
    // tree: if the place to resume were kept in the tree, the second robot would disturb it, and
    // the first could miss 'b' or note 'a' again.
    first->steps = 2;
    ASSERT_TRUE(first->btsetcurrent("pair") && second->btsetcurrent("pair"));
    EXPECT_EQ(first->btexec(), Status::Running);
    EXPECT_EQ(second->btexec(), Status::Success);
    EXPECT_EQ(first->btexec(), Status::Success);
    EXPECT_THAT(first->notes, ElementsAre("a", "b"));
    EXPECT_THAT(second->notes, ElementsAre("a", "b"));
}

TEST_F(TreeTest, StepsNestAgentsOfTheSameFile) {
    // Each level spawns the next through its own count: three agents of one file tick inside each other.
    files.add("nest",
              "<action call=\"note('in')\"/><if><compare left=\"VectorLength('depth')\" op=\"&lt;\" right=\"0\"/>"
              "<action call=\"note('never')\"/><action call=\"note('out')\"/></if>");
    // The outer robot is in the middle of its own tick when each spawn() runs a whole "nest" tick.
    // A length is never below 0, so the comparison fails and the else branch notes 'out'. The
    // outer robot must then find its place again and go on to 'done'.
    files.add("outer",
              "<action call=\"spawn('nest')\"/><action call=\"spawn('nest')\"/><action call=\"note('done')\"/>");
    std::vector<std::string> heard;
    auto robot = Agent::Create<Robot>();
    robot->shared = &heard;
    ASSERT_TRUE(robot->btsetcurrent("outer"));
    EXPECT_EQ(robot->btexec(), Status::Success);
    EXPECT_THAT(heard, ElementsAre("in", "out", "in", "out"));
    // spawn() copies notes from the spawned robot to the shared list, so the outer robot's own
    // note stays with it.
    EXPECT_THAT(robot->notes, ElementsAre("done"));
}

TEST_F(TreeTest, AFileIsReadAndParsedOnceForAllItsAgents) {
    files.add("once", "<action call=\"note('a')\"/>");
    // Each round drops its robot at once, so the tree has to be kept by the workspace and not by
    // an agent.
    for (int i = 0; i < 20; ++i) run("once");
    EXPECT_THAT(files.opened, ElementsAre("/once.xml"));
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(loader.loads, 1);
}

TEST_F(TreeTest, TheFilePathLeadsTheNamesAskedFor) {
    Workspace::getInstance()->SetFilePath("trees");
    // Stored as "/x.xml", which is not the path asked for below. The load therefore fails, and the
    // test looks at the path that was tried.
    files.add("x", "");
    auto robot = Agent::Create<Robot>();
    EXPECT_FALSE(robot->btload("Tesmor_BT/x"));
    EXPECT_THAT(files.opened, ElementsAre("trees/Tesmor_BT/x.xml"));
    // The workspace outlives the test, and the other tests expect paths that begin with a slash.
    // The checks above are EXPECTs, which go on after a failure; an ASSERT would return before
    // this line.
    Workspace::getInstance()->SetFilePath("");
}

TEST_F(TreeTest, ABadFileFailsWithItsNameAndLine) {
    std::string nested, calls = "<action call=\"";
    for (int i = 0; i < 300; ++i) nested += "<sequence>\n";
    for (int i = 0; i < 300; ++i) nested += "</sequence>";
    for (int i = 0; i < 300; ++i) calls += "join('a', ";
    calls += "'b'" + std::string(300, ')') + "\"/>";
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"<action call=\"note('a')\">", "/bad.xml, line 4: not well-formed XML"},
        {"<action call=\"Note('a')\"/>", "/bad.xml, line 3: unknown method 'Note'"},
        {"\n<action call=\"note(1)\"/>", "/bad.xml, line 4: wrong argument: argument 1 of 'note' is int, not string"},
        {"<action call=\"half(2.5, 1)\"/>", "wrong argument count: 'half' takes 1, not 2"},
        {"<assign to=\"count\" value=\"1.5\"/>", "the value of 'count' is float, not int"},
        {"<assign to=\"power\" value=\"1\"/>", "unknown property 'power'"},
        {"<loop/>", "unknown node <loop>"},
        {"<condition test=\"join('a', 'b')\"/>", "a condition needs a bool or a status, not string"},
        {"<action call=\"note('a'\"/>", "expected ',' or ')'"},
        {"<compare left=\"'a'\" op=\"&lt;\" right=\"1\"/>", "cannot compare string with int"},
        {"<if><condition test=\"true\"/></if>", "<if> has a test, a branch"},
        {"<action call=\"note('a')\" when=\"now\"/>", "<action> takes no 'when'"},
        {nested.c_str(), "line 203: nodes nest deeper than 200"},
        {calls.c_str(), "calls nest deeper than 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The name stays the same without a call to clearTrees(): a file that was refused is not
        // kept, so each case is read and parsed afresh.
        files.add("bad", c.body);
        // A new capture for each case, so that the count of 1 covers this case's messages alone.
        support::LogCapture log;
        auto robot = Agent::Create<Robot>();
        EXPECT_FALSE(robot->btsetcurrent("bad"));
        EXPECT_FALSE(robot->hasCurrentTree());
        // A failed load leaves the robot without a tree, and ticking it then is allowed and gives
        // Invalid.
        EXPECT_EQ(robot->btexec(), Status::Invalid);
        EXPECT_EQ(log.count(c.error), 1) << testing::PrintToString(log.lines());
    }

    support::LogCapture log;
    EXPECT_FALSE(Agent::Create<Robot>()->btload("absent"));
    EXPECT_EQ(log.count("The tree file '/absent.xml' is missing"), 1);
}

TEST_F(TreeTest, TheLoaderRegistersTypeCreatorsOnce) {
    AgentMeta::ensureLoaded();
    EXPECT_TRUE(AgentMeta::hasTypeCreator("test::Robot"));
    EXPECT_TRUE(AgentMeta::hasTypeCreator("vector<test::Robot>"));
    EXPECT_NE(dynamic_cast<Robot*>(AgentMeta::createByName("test::Robot").get()), nullptr);
    // Registering Robot also makes the name of its vector known, but a vector is not an agent, so
    // asking for one by that name gives null.
    EXPECT_EQ(AgentMeta::createByName("vector<test::Robot>"), nullptr);
    AgentMeta::RemoveTypeCreator("test::Robot");
    EXPECT_FALSE(AgentMeta::hasTypeCreator("test::Robot"));
}

TEST_F(TreeTest, IdsFollowTheExactName) {
    EXPECT_NE(nameId("note"), nameId("Note"));
    AgentMeta meta;
    meta.RegisterMethod(nameId("note"), bindMethod<&Robot::note>("note"));
    support::LogCapture log;
    MethodEntry clash = bindMethod<&Robot::fail>("fail");
    // The id is passed apart from the entry, so handing over the id of 'note' with the entry of
    // 'fail' stands in for two names whose ids collide. The first entry stays and the clash is
    // logged.
    meta.RegisterMethod(nameId("note"), clash);
    EXPECT_EQ(meta.findMethod(nameId("note"))->name, "note");
    EXPECT_EQ(log.count("has the id of 'note'"), 1);
}

}  // namespace
}  // namespace btree
