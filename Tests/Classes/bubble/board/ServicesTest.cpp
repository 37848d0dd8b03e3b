/*
 * Tests three helpers of the board, each on its own: the factory that makes kinds by id, the pool
 * that lends objects by name, and the state machine that switches between named states. The last
 * one writes its callbacks into a single string, so their order is checked along with their
 * number.
 */
#include <gmock/gmock.h>

#include "ScriptedKind.h"
#include "bubble/board/BsCommonStateMachine.h"
#include "bubble/board/BsObjectPool.h"
#include "support/LogCapture.h"

TEST(BsElementFactory, RemovesAKindByItsId) {
    BsElementFactory& factory = *BsElementFactory::getInstance();
    ScriptedKind::install(70001);
    EXPECT_NE(factory.create(70001), nullptr);
    factory.unregisterCreateFunc(70001);
    EXPECT_EQ(factory.create(70001), nullptr);
}

TEST(BsObjectPool, LendsEachObjectToOneBorrowerAtATime) {
    struct Thing : engine::Ref {};
    int made = 0;
    BsObjectPool pool([&](const std::string& name) -> engine::Ref* {
        if (name == "none") return nullptr;
        ++made;
        return engine::autoreleased(new Thing);
    });
    // Three objects are made ahead and the fourth borrow makes one more, hence four distinct
    // pointers and four calls of the creator.
    pool.preload("spark", 3);
    std::set<engine::Ref*> lent;
    for (int i = 0; i < 4; ++i) lent.insert(pool.borrowObject("spark"));
    EXPECT_EQ(lent.size(), 4u);
    EXPECT_EQ(made, 4);
    EXPECT_EQ(pool.borrowObject("none"), nullptr);

    engine::drainAutoreleasePool();
    const engine::WeakRef<engine::Ref> last = *lent.rbegin();
    pool.returnObject(last.get());
    EXPECT_EQ(pool.borrowObject("spark"), last.get());
    // The set is sorted by address, so with everything free again the pool is expected to lend the
    // object at the lowest address.
    pool.forceSetAllObjectToFree();
    EXPECT_EQ(pool.borrowObject("spark"), *lent.begin());

    pool.setEnable(false);
    EXPECT_FALSE(pool.isObjectManaged(pool.borrowObject("spark")));
    pool.release("spark");
    EXPECT_FALSE(last);
    engine::drainAutoreleasePool();
}

TEST(BsCommonStateMachine, ReusesStatesAndTellsItsOwner) {
    // Member functions of a local struct cannot use automatic variables of the test, so the trace
    // is static.
    static std::string trace;
    struct State : BsEventClearState {
        void onStateInit(BsCommonStateMachine*) override { trace += "init "; }
        void onStateEnter(const BsValueMap& data) override { trace += "enter" + optionalValue(data, "n").asString(); }
        void onStateExit() override { trace += "exit "; }
        EventRet onEvent(const std::string& event, const BsValue& data) override {
            return event == "stay" ? EventRet{} : EventRet::changeTo(event, {{"n", data}});
        }
    };
    struct Owner : BsCommonStateMachineInterface {
        void onAfterStateChanged(const std::string& from, const std::string& to) override {
            trace += "(" + from + ">" + to + ") ";
        }
    } owner;
    const support::LogCapture log;
    BsCommonStateMachine machine(&owner, {});
    for (const char* name : {"a", "b"}) machine.registeStateCreator(name, [] { return std::make_unique<State>(); });

    machine.sendEvent("b", 0);
    machine.startup("a", {});
    machine.startup("b", {});
    for (const char* event : {"stay", "b", "unknown", "a"}) machine.sendEvent(event, 7);
    // The second startup, "stay" and "unknown" leave no trace. A new state is initialised before
    // the old one exits, and returning to a shows no second init because its state is kept.
    EXPECT_EQ(trace, "init enter(>a) init exit enter7(a>b) exit enter7(b>a) ");
    EXPECT_EQ(log.lines().size(), 2u);
}
