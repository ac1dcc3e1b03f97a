#include "platform/engine/DelayedCallScheduler.h"
#include "platform/engine/Recorder.h"

#include <gtest/gtest.h>

namespace {

// Calls run on a clock of their own here, moved by hand, one frame per Fire.
struct CallFixture : ::testing::Test {
    Engine engine;
    Recorder* owner = GameObject::Create("owner")->AddComponent<Recorder>();
    TimeState clock;
    DelayedCallScheduler calls{clock};

    // Runs a frame at game time `at`; returns how many pings it fired.
    int FrameAt(double at) {
        int before = owner->pings;
        ++clock.frameCount;
        clock.time = at;
        calls.Fire();
        calls.Compact();
        return owner->pings - before;
    }
};

TEST_F(CallFixture, FiresFromTheNextFrameOnAtMostOncePerFrame) {
    struct Case {
        const char* name;
        float delay, rate;
        std::vector<double> frames; // game time of each frame after the one it was asked in
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"no delay waits for the next frame", 0, 0, {0, 0, 0}, {1, 0, 0}},
        {"once, when its time comes", 0.5f, 0, {0.25, 0.5, 0.75}, {0, 1, 0}},
        {"a negative delay is none", -1, 0, {0, 0}, {1, 0}},
        {"repeating keeps its timetable", 0.25f, 0.5f, {0.25, 0.5, 0.75, 1.0, 1.25}, {1, 0, 1, 0, 1}},
        {"repeating catches up one call a frame", 0.25f, 0.25f, {0.25, 1.0, 1.0, 1.0, 1.0}, {1, 1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock = TimeState{};
        calls.Schedule(owner, "Ping", c.delay, c.rate);
        std::vector<int> fired;
        for (double at : c.frames)
            fired.push_back(FrameAt(at));
        EXPECT_EQ(fired, c.fired);
        calls.Cancel(owner, nullptr);
        calls.Compact();
    }
}

struct Canceller : Component {
    PR_COMPONENT(Canceller, Component)
public:
    DelayedCallScheduler* calls = nullptr;
    std::vector<std::string> fired;
    void First() {
        fired.push_back("First");
        calls->Cancel(this, &second); // due in the same frame, after this one
    }
    void Second() { fired.push_back("Second"); }
    void Third() { fired.push_back("Third"); }
    const std::string second = "Second";
};
PR_DESCRIBE(Canceller) {
    type.Operation("First", &Canceller::First);
    type.Operation("Second", &Canceller::Second);
    type.Operation("Third", &Canceller::Third);
}

TEST_F(CallFixture, CancellingByNameAllAndFromInsideACall) {
    auto* c = GameObject::Create("canceller")->AddComponent<Canceller>();
    c->calls = &calls;
    for (const char* op : {"First", "Second", "Third"})
        calls.Schedule(c, op, 0, 1);
    calls.Schedule(owner, "Ping", 0, 1); // another owner's call of another name is untouched
    FrameAt(0);
    EXPECT_EQ(c->fired, (std::vector<std::string>{"First", "Third"}));
    EXPECT_FALSE(calls.IsScheduled(c, "Second"));
    EXPECT_TRUE(calls.IsScheduled(c, "Third"));

    std::string third = "Third";
    calls.Cancel(c, &third);
    EXPECT_TRUE(calls.IsScheduled(c, "First"));
    calls.Cancel(c, nullptr);
    EXPECT_FALSE(calls.IsScheduled(c, "First"));
    c->fired.clear();
    FrameAt(1);
    EXPECT_TRUE(c->fired.empty());
    EXPECT_EQ(owner->pings, 2);
}

TEST_F(CallFixture, ACallOfADestroyedOwnerNeverFires) {
    calls.Schedule(owner, "Ping", 0, 0.25f);
    EXPECT_EQ(FrameAt(0.25), 1);
    engine.Destroy(owner); // marked now, removed only at the end of the engine's frame
    EXPECT_EQ(FrameAt(0.5), 0);
    EXPECT_FALSE(calls.IsScheduled(owner, "Ping"));
}

} // namespace
