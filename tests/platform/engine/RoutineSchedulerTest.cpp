#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Recorder.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// The scheduler runs on a clock of its own here, moved by hand; the engine only provides the
// object that owns the routines.
struct SchedulerFixture : ::testing::Test {
    Engine engine;
    Component* owner = GameObject::Create("owner")->AddComponent<Recorder>();
    TimeState clock;
    RoutineScheduler scheduler{clock};
    std::string pass; // the pass running now

    // The frame's three passes, in frame order.
    void Passes() {
        static const std::pair<WaitKind, const char*> passes[] = {{WaitKind::FixedStep, "FixedStep"},
                                                                  {WaitKind::NextFrame, "NextFrame"},
                                                                  {WaitKind::EndOfFrame, "EndOfFrame"}};
        for (auto [kind, name] : passes) {
            pass = name;
            scheduler.Resume(kind);
        }
    }
};

// Notes the frame and the pass it woke in.
Routine WaitOnce(WaitCondition wait, const std::string* pass, const TimeState* clock, std::string* woke) {
    WaitAwaiter awaiter{std::move(wait)}; // named: GCC 12 destroys some co_await temporaries twice
    co_await awaiter;
    *woke = std::to_string(clock->frameCount) + ":" + *pass;
}

TEST_F(SchedulerFixture, EachWaitIsAnsweredByItsOwnPass) {
    struct Case {
        const char* name;
        WaitCondition wait;
        double gameTimeInFrame1, realTimeInFrame1;
        const char* woke; // frame:pass, or empty for not within two frames
    };
    const Case cases[] = {
        {"next frame", {WaitKind::NextFrame, 0, {}}, 0.1, 0.1, "1:NextFrame"},
        {"a plain suspension counts as next frame", {WaitKind::None, 0, {}}, 0.1, 0.1, "1:NextFrame"},
        {"end of frame, the same frame", {WaitKind::EndOfFrame, 0, {}}, 0.1, 0.1, "0:EndOfFrame"},
        {"fixed step, the same frame", {WaitKind::FixedStep, 0, {}}, 0.1, 0.1, "0:FixedStep"},
        {"scaled seconds when due", {WaitKind::ScaledSeconds, 0.5, {}}, 0.5, 0.5, "1:NextFrame"},
        {"scaled seconds not while game time stands", {WaitKind::ScaledSeconds, 0.5, {}}, 0, 1, ""},
        {"real seconds while game time stands", {WaitKind::RealSeconds, 0.5, {}}, 0, 0.5, "1:NextFrame"},
        {"real seconds not before they are due", {WaitKind::RealSeconds, 0.5, {}}, 1, 0.4, ""},
        {"until a condition that holds", {WaitKind::Until, 0, [] { return true; }}, 0.1, 0.1, "1:NextFrame"},
        {"until a condition that never holds", {WaitKind::Until, 0, [] { return false; }}, 0.1, 0.1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeState fresh;
        clock = fresh;
        std::string woke;
        scheduler.Start(owner, WaitOnce(c.wait, &pass, &clock, &woke));
        Passes();
        clock.frameCount = 1;
        clock.time = c.gameTimeInFrame1;
        clock.realtimeSinceStartup = c.realTimeInFrame1;
        Passes();
        EXPECT_EQ(woke, c.woke);
        scheduler.StopAll(owner);
        scheduler.Compact();
    }
}

struct Tracer {
    bool* freed;
    ~Tracer() { *freed = true; }
};

Routine HoldsATracer(bool* freed) {
    Tracer t{freed};
    for (;;)
        co_await NextFrame();
}

TEST_F(SchedulerFixture, ARoutineWhoseOwnerIsGoneIsEndedAtTheNextPass) {
    bool freed = false;
    scheduler.Start(owner, HoldsATracer(&freed));
    engine.DestroyImmediate(owner->gameObject); // the engine's own routines know nothing of these
    EXPECT_EQ(scheduler.RunningCount(), 1u);
    clock.frameCount = 1;
    Passes();
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    EXPECT_TRUE(freed); // its frame is released at once, not at the end of the frame
}

Routine EndOfFrameChain(RoutineScheduler* scheduler, Component* owner, Lines* log, int depth) {
    log->push_back("start " + std::to_string(depth));
    co_await WaitForEndOfFrame();
    log->push_back("woke " + std::to_string(depth));
    if (depth < 3) scheduler->Start(owner, EndOfFrameChain(scheduler, owner, log, depth + 1));
}

TEST_F(SchedulerFixture, ARoutineStartedDuringAPassWaitsForTheNextOne) {
    // Otherwise a routine that starts another at the end of the frame would never let the frame end.
    Lines log;
    scheduler.Start(owner, EndOfFrameChain(&scheduler, owner, &log, 1));
    scheduler.Resume(WaitKind::EndOfFrame);
    EXPECT_EQ(log, (Lines{"start 1", "woke 1", "start 2"}));
    scheduler.Resume(WaitKind::EndOfFrame);
    EXPECT_EQ(log, (Lines{"start 1", "woke 1", "start 2", "woke 2", "start 3"}));
}

Routine EndsAtOnce() {
    co_return;
}

// At the end of the frame, starts a routine on `next` and stops itself while it runs.
Routine HandsOverAndStops(RoutineScheduler* scheduler, Component* self, Component* next,
                          const std::string* pass, const TimeState* clock, std::string* woke) {
    co_await WaitForEndOfFrame();
    scheduler->Start(next, WaitOnce({WaitKind::EndOfFrame, 0, {}}, pass, clock, woke));
    scheduler->StopAll(self);
    co_await WaitForEndOfFrame();
}

TEST_F(SchedulerFixture, StopsInEveryStateLeaveTheOthersWaking) {
    // A pass nobody waits for is skipped, so no stop may lose count of who waits.
    Component* other = GameObject::Create("other")->AddComponent<Recorder>();
    std::string handedOver, fixedWoke, unused;
    scheduler.Start(other, HandsOverAndStops(&scheduler, other, owner, &pass, &clock, &handedOver));
    scheduler.Start(owner, WaitOnce({WaitKind::FixedStep, 0, {}}, &pass, &clock, &fixedWoke));
    RoutineId twice = scheduler.Start(owner, WaitOnce({WaitKind::FixedStep, 0, {}}, &pass, &clock, &unused));
    scheduler.Stop(owner, twice);
    scheduler.Stop(owner, twice);
    RoutineId finished = scheduler.Start(owner, EndsAtOnce());
    scheduler.Stop(owner, finished);
    Passes(); // the hand-over happens in this frame's end-of-frame pass
    clock.frameCount = 1;
    Passes();
    EXPECT_EQ(fixedWoke, "0:FixedStep");
    EXPECT_EQ(handedOver, "1:EndOfFrame");
    EXPECT_TRUE(unused.empty());
}

TEST_F(SchedulerFixture, AnEndedRoutineLetsGoOfWhatItWaitedOnByTheEndOfTheFrame) {
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::string woke;
    scheduler.Start(owner, WaitOnce({WaitKind::Until, 0, [held] { return true; }}, &pass, &clock, &woke));
    held.reset();
    clock.frameCount = 1;
    Passes();
    scheduler.Compact();
    EXPECT_EQ(woke, "1:NextFrame");
    EXPECT_TRUE(watch.expired()); // otherwise every routine ever run would stay in memory
}

} // namespace
