/*
 * Runs coroutines on a component inside a real Engine and compares the lines they log with the
 * expected order. RoutineFixture holds the Engine and one Runner; a test starts routines on the
 * Runner, advances frames with a fixed time step and reads its log. Each line ends in the frame
 * number, and LateUpdate adds a line of its own, which shows on which side of it a wait was
 * answered. Delayed calls by name are checked through a counter instead.
 */
#include "platform/engine/Recorder.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Routines under test live on this component; each appends what it saw to `log`.
struct Runner : Component {
    PR_COMPONENT(Runner, Component)
public:
    Lines log;
    bool flag = false;
    // A routine that notes "a" before the first step leaves "a@0", as the frame count is still 0.
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::FrameCount())); }

    Routine Frames() {
        Note("a");
        co_await NextFrame();
        Note("b");
        co_await NextFrame();
        Note("c");
    }
    Routine Seconds(float s) {
        co_await WaitForSeconds(s);
        Note("scaled");
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime(s);
        Note("real");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        Note("end");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        Note("fixed");
    }
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        Note("until");
    }
    // The predicate owns what it captures, so it is named before the wait.
    Routine UntilOwned(std::shared_ptr<bool> ready) {
        std::function<bool()> isReady = [ready] { return *ready; };
        co_await WaitUntil(std::move(isReady));
        Note("owned");
    }
    Routine Inner() {
        Note("inner-start");
        co_await NextFrame();
        Note("inner-end");
    }
    Routine Outer() {
        Note("outer-start");
        // Inner starts at once and runs to its first wait; when it ends, this routine goes on
        // within the same frame.
        co_await Inner();
        Note("outer-end");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await NextFrame();
        }
    }
    Routine StopsItself() {
        Note("before");
        // Called from inside the routine it stops: the code goes on to the next wait and is not
        // resumed from there.
        StopAllRoutines();
        co_await NextFrame();
        Note("never");
    }
    int invoked = 0;
    void Tick() { ++invoked; }
    void LateUpdate() override { Note("late"); }
};

PR_DESCRIBE(Runner) {
    // Invoke and InvokeRepeating take the operation by name, so Tick has to be registered under
    // one.
    type.Operation("Tick", &Runner::Tick);
}

struct RoutineFixture : ::testing::Test {
    // Must stay above `runner`: members are initialised in order of declaration, and creating the
    // object needs a running engine.
    Engine engine;
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
    void Frames(int n, float dt = 0.1f) { StepFrames(engine, n, dt); }
};

TEST_F(RoutineFixture, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
    runner->StartRoutine(runner->Frames());
    EXPECT_EQ(runner->log, (Lines{"a@0"}));
    Frames(3);
    // A next-frame wait is answered before LateUpdate, so "b@1" precedes "late@1". The routine
    // ends in frame 2, which leaves frame 3 with the late line alone.
    EXPECT_EQ(runner->log, (Lines{"a@0", "b@1", "late@1", "c@2", "late@2", "late@3"}));
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineFixture, ScaledWaitsStopWithTimeRealWaitsDoNot) {
    engine.time.timeScale = 0;
    runner->StartRoutine(runner->Seconds(0.25f));
    runner->StartRoutine(runner->RealSeconds(0.25f));
    // Real time passes 0.25 in the third frame (0.1, 0.2, 0.3), while game time stays where it was
    // and the scaled wait makes no progress.
    Frames(5);
    EXPECT_EQ(runner->log, (Lines{"late@1", "late@2", "real@3", "late@3", "late@4", "late@5"}));
    runner->log.clear();
    engine.time.timeScale = 1;
    // The scaled wait starts counting only now, so it too is due in the third frame, which is
    // frame 8.
    Frames(3);
    EXPECT_EQ(runner->log, (Lines{"late@6", "late@7", "scaled@8", "late@8"}));
}

TEST_F(RoutineFixture, EndOfFrameComesAfterLateUpdateAndFixedAfterAStep) {
    // Matches the frame time of 0.1, so that the single frame contains a fixed step.
    engine.time.fixedDeltaTime = 0.1f;
    runner->StartRoutine(runner->EndOfFrame());
    runner->StartRoutine(runner->Fixed());
    Frames(1);
    EXPECT_EQ(runner->log, (Lines{"fixed@1", "late@1", "end@1"}));
}

TEST_F(RoutineFixture, WaitUntilChecksOncePerFrame) {
    runner->StartRoutine(runner->Until());
    Frames(2);
    // Set between two frames, so the check in frame 3 is the first to see it.
    runner->flag = true;
    Frames(1);
    EXPECT_EQ(runner->log, (Lines{"late@1", "late@2", "until@3", "late@3"}));
}

// Turns "does this call compile" into a value that static_assert can test, so a rejected predicate
// gives false and not a build error.
template <class F>
concept WaitableBy = requires(F&& f) {
    WaitUntil(std::forward<F>(f));
};

TEST_F(RoutineFixture, APredicateThatOwnsItsCapturesIsNamedAndFreedOnce) {
    auto ready = std::make_shared<bool>(false);
    // This lambda keeps its copy until the test ends, so together with `ready` itself the use
    // count must come back to 2.
    auto owning = [ready] { return *ready; };
    auto byReference = [&ready] { return *ready; };
    // Written inside the call, an owning lambda does not compile (GCC 12 would free its
    // captures twice); named, wrapped or capturing by reference, it does.
    static_assert(!WaitableBy<decltype(owning)>);
    // The reference type stands for a named lambda, the plain type in the other checks for a
    // temporary.
    static_assert(WaitableBy<decltype(owning)&>);
    static_assert(WaitableBy<decltype(byReference)>);
    static_assert(WaitableBy<std::function<bool()>>);

    runner->StartRoutine(runner->UntilOwned(ready));
    Frames(1);
    *ready = true;
    Frames(1);
    EXPECT_EQ(runner->log, (Lines{"late@1", "owned@2", "late@2"}));
    // The ended routine let go of its copy, exactly once (a second release fails under ASan).
    EXPECT_EQ(ready.use_count(), 2);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn) {
    runner->StartRoutine(runner->Outer());
    Frames(2);
    // The inner routine's end and the outer one's continuation both carry frame 1, so nesting
    // costs no extra frame.
    EXPECT_EQ(runner->log,
              (Lines{"outer-start@0", "inner-start@0", "inner-end@1", "outer-end@1", "late@1", "late@2"}));
}

TEST_F(RoutineFixture, StopOneStopAllAndStopFromInside) {
    RoutineId a = runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Forever());
    runner->StopRoutine(a);
    Frames(1);
    // Both routines ticked in frame 0, but only the one that was not stopped ticks in frame 1.
    EXPECT_EQ(std::count(runner->log.begin(), runner->log.end(), "tick@1"), 1);
    runner->StopAllRoutines();
    runner->log.clear();
    Frames(1);
    EXPECT_EQ(runner->log, (Lines{"late@2"}));

    runner->log.clear();
    runner->StartRoutine(runner->StopsItself());
    Frames(2);
    EXPECT_EQ(runner->log, (Lines{"before@2", "late@3", "late@4"}));
}

TEST_F(RoutineFixture, DeactivatingTheObjectStopsItsRoutines) {
    runner->StartRoutine(runner->Forever());
    // Stopping is final: switching the object on again does not bring the routine back.
    runner->gameObject->SetActive(false);
    runner->gameObject->SetActive(true);
    runner->log.clear();
    Frames(2);
    EXPECT_EQ(runner->log, (Lines{"late@1", "late@2"}));
}

TEST_F(RoutineFixture, CannotStartOnAnInactiveObject) {
    Log::Capture capture;
    runner->gameObject->SetActive(false);
    // The returned id tests as false when nothing was started.
    EXPECT_FALSE(runner->StartRoutine(runner->Frames()));
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "is inactive"));
}

TEST_F(RoutineFixture, DelayedOperationsOnceRepeatingAndCancelled) {
    runner->Invoke("Tick", 0.25f);
    // Two frames make 0.2 seconds, short of 0.25; the third makes 0.3 and fires the call.
    Frames(2);
    EXPECT_EQ(runner->invoked, 0);
    Frames(1);
    EXPECT_EQ(runner->invoked, 1);
    Frames(5);
    EXPECT_EQ(runner->invoked, 1);

    runner->invoked = 0;
    runner->InvokeRepeating("Tick", 0.05f, 0.2f);
    EXPECT_TRUE(runner->IsInvoking("Tick"));
    // The calls land in frames 1, 3 and 5, where the elapsed time reaches 0.1, 0.3 and 0.5.
    Frames(5); // fires at +0.05, +0.25, +0.45
    EXPECT_EQ(runner->invoked, 3);
    runner->CancelInvoke();
    Frames(5);
    EXPECT_EQ(runner->invoked, 3);
    EXPECT_FALSE(runner->IsInvoking("Tick"));
}

TEST_F(RoutineFixture, DelayedOperationWithUnknownNameIsLogged) {
    Log::Capture capture;
    runner->Invoke("NoSuchThing", 0.1f);
    // No frame has run yet, so the unknown name is reported by Invoke itself and not when the
    // delay is over.
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "Runner.NoSuchThing couldn't be called"));
    Frames(3);
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRoutinesAndOperations) {
    runner->StartRoutine(runner->Forever());
    runner->InvokeRepeating("Tick", 0.f, 0.1f);
    // Takes effect within the next frame, which must also end the routine and drop the repeating
    // call.
    engine.Destroy(runner->gameObject);
    Frames(1);
    EXPECT_EQ(engine.RunningRoutineCount(), 0u);
    Frames(3); // nothing left to run, nothing crashes
}

} // namespace
