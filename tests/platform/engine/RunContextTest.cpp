/*
 * Checks that a RunContext makes one object per state type, keeps it apart from other contexts and
 * drops it with its Engine. Get makes a missing state, whereas Find only looks. The free helpers
 * use the current context, which belongs to the newest living Engine.
 */
#include "platform/engine/RunContext.h"
#include "platform/engine/Recorder.h"

#include <gtest/gtest.h>

namespace {

struct Counter {
    int value = 0;
};

// A state that asks for another state while it is being made.
struct Needy {
    Counter* counter = RunState<Counter>();
};

// Writes its name into a shared list when it goes.
template <int N> struct Tracked {
    std::vector<std::string>* log = nullptr;
    ~Tracked() {
        if (log) log->push_back("state " + std::to_string(N));
    }
};

TEST(RunContext, MakesEachStateOnceAndKeepsItInItsOwnContext) {
    RunContext one, two;
    EXPECT_EQ(one.Find<Counter>(), nullptr);
    one.Get<Counter>().value = 5;
    EXPECT_EQ(&one.Get<Counter>(), one.Find<Counter>());
    EXPECT_EQ(one.Get<Counter>().value, 5);
    EXPECT_EQ(two.Find<Counter>(), nullptr);
    EXPECT_EQ(two.Get<Counter>().value, 0);

    Engine engine;
    // Making Needy asks the same context for a Counter, so a state is added while another is still
    // being made.
    Needy& needy = engine.Context().Get<Needy>();
    EXPECT_EQ(needy.counter, engine.Context().Find<Counter>());
}

TEST(RunContext, HelpersReachTheRunningEngine) {
    EXPECT_EQ(RunContext::Current(), nullptr);
    EXPECT_EQ(RunState<Counter>(), nullptr);
    EXPECT_EQ(RunStateOrDefaults<Counter>().value, 0);
    {
        Engine first;
        RunState<Counter>()->value = 1;
        {
            Engine second;
            EXPECT_EQ(RunContext::Current(), &second.Context());
            EXPECT_EQ(RunStateOrDefaults<Counter>().value, 0);
            RunState<Counter>()->value = 2;
        }
        // When the inner engine goes, the outer one is current again with its own value intact.
        EXPECT_EQ(RunContext::Current(), &first.Context());
        EXPECT_EQ(RunState<Counter>()->value, 1);
    }
    EXPECT_EQ(RunStateOrDefaults<Counter>().value, 0);
}

TEST(RunContext, StatesOutliveTheEngineObjectsAndGoLastMadeFirst) {
    std::vector<std::string> log;
    {
        Engine engine;
        GameObject::Create("thing")->AddComponent<Recorder>(&log, "thing");
        engine.Context().Get<Tracked<1>>().log = &log;
        engine.Context().Get<Tracked<2>>().log = &log;
        // Drops the lines logged while the object was set up, leaving only those of the teardown.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"thing:OnDisable", "thing:OnDestroy", "state 2", "state 1"}));
}

} // namespace
