/*
 * Takes arbitrary bytes as a tree file, parses them against the methods and properties of a small
 * agent, and ticks what parses. A refused input must carry an error text, or the run traps. The
 * method table is built on the first input and shared by later ones, while the agent and the node
 * state are new for each, so no input depends on the one before.
 */
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "btree/Agent.h"
#include "btree/Tree.h"

namespace {

/// An agent whose few members let a file reach every kind of node and value.
class FuzzAgent : public btree::Agent {
public:
    static constexpr std::string_view kTypeName = "fuzz::Agent";
    std::string_view getClassTypeName() const override { return kTypeName; }

    // Two polls give Running and the third Success, so four ticks can both resume a waiting node
    // and get past it.
    btree::Status wait() { return ++polls % 3 == 0 ? btree::Status::Success : btree::Status::Running; }
    float half(float value) { return value / 2; }
    // The cut at 64 characters stops a tree that assigns join(label, label) to label from doubling
    // the text without end.
    std::string join(std::string a, std::string b) { return (a + b).substr(0, 64); }
    bool odd(int32_t value) { return value % 2 != 0; }

    int polls = 0;
    int32_t count = 0;
    float speed = 0;
    bool ready = false;
    std::string label;
};

std::shared_ptr<btree::AgentMeta> fuzzMeta() {
    auto meta = std::make_shared<btree::AgentMeta>();
    for (btree::MethodEntry& entry : btree::Agent::baseMethods()) meta->RegisterMethod(entry.id, std::move(entry));
    // Elements of an initializer list are const, so the loop copies each entry and then moves the
    // copy.
    for (btree::MethodEntry entry :
         {btree::bindMethod<&FuzzAgent::wait>("wait"), btree::bindMethod<&FuzzAgent::half>("half"),
          btree::bindMethod<&FuzzAgent::join>("join"), btree::bindMethod<&FuzzAgent::odd>("odd")}) {
        meta->RegisterMethod(entry.id, std::move(entry));
    }
    for (btree::PropertyEntry entry :
         {btree::bindProperty<&FuzzAgent::count>("count"), btree::bindProperty<&FuzzAgent::speed>("speed"),
          btree::bindProperty<&FuzzAgent::ready>("ready"), btree::bindProperty<&FuzzAgent::label>("label")}) {
        meta->RegisterMemberProperty(entry.id, std::move(entry));
    }
    return meta;
}

struct Fixture : FuzzAgent {};

}  // namespace

// A tree file from outside: it parses or is refused with a text, and a parsed one ticks without fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::setLogSink([](base::LogLevel, std::string_view) {});
    static const std::shared_ptr<btree::AgentMeta> meta = fuzzMeta();
    const btree::Tree::Parsed parsed =
        btree::Tree::parse({reinterpret_cast<const char*>(data), size}, "fuzz.xml", meta, nullptr);
    if (!parsed.tree) {
        // A file that is refused says why.
        if (parsed.error.empty()) __builtin_trap();
        return 0;
    }
    Fixture agent;
    // One zeroed word per node, kept outside the tree and passed to all four ticks, which is how a
    // later tick can pick up where the former stopped.
    std::vector<uint32_t> state(parsed.tree->getNodeCount(), 0);
    for (int tick = 0; tick < 4; ++tick) parsed.tree->tick(agent, state);
    return 0;
}
