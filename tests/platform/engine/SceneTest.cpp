/*
 * Checks how the engine swaps scenes: at the end of a frame with LoadScene, at once with
 * LoadSceneNow, or in the background with LoadSceneAsync. The fixture registers two scenes whose
 * builders create one named object with a Recorder, so a test can tell which scene was built by
 * finding that object, or read the shared log for its callbacks. Tests load a starting scene, ask
 * for a change, step the engine and then look at the active scene, the surviving objects and the
 * state of the returned operation.
 */
#include "platform/engine/Recorder.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

struct SceneFixture : ::testing::Test {
    // Declared before the engine because members are destroyed in reverse order: the Recorders
    // hold a pointer to this log, which must outlive the engine's objects.
    std::vector<std::string> log;
    Engine engine;
    SceneFixture() {
        // Registration order sets the build index: Start gets 0, Garage 1, and a scene that a test
        // registers afterwards gets 2.
        engine.RegisterScene(
            "Start", [this] { GameObject::Create("start-object")->AddComponent<Recorder>(&log, "start"); });
        engine.RegisterScene("Garage", [this] {
            GameObject::Create("garage-object")->AddComponent<Recorder>(&log, "garage");
        });
    }
};

TEST_F(SceneFixture, RegistryByNameAndBuildPosition) {
    EXPECT_EQ(engine.SceneCount(), 2);
    EXPECT_EQ(engine.SceneIndex("Garage"), 1);
    EXPECT_EQ(engine.SceneNameAt(0), "Start");
    EXPECT_EQ(engine.SceneNameAt(7), "");
    Log::Capture capture;
    // An unknown name and an index out of range are both refused through the return value, and the
    // error for the name quotes it.
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_FALSE(engine.LoadScene(9));
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "Nowhere"));
}

TEST_F(SceneFixture, SingleLoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
    std::vector<SceneInfo> loaded;
    // Added before the first load so that it hears both: entry 0 is Start, entry 1 is Garage.
    engine.sceneLoaded.Add([&](const SceneInfo& s) { loaded.push_back(s); });
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    GameObject* keeper = GameObject::Create("keeper");
    engine.DontDestroyOnLoad(keeper);
    engine.LoadScene(1);
    EXPECT_NE(GameObject::Find("start-object"), nullptr); // not yet
    engine.Step(0.01f);
    EXPECT_EQ(GameObject::Find("start-object"), nullptr);
    EXPECT_NE(GameObject::Find("garage-object"), nullptr);
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1].name, "Garage");
    EXPECT_EQ(engine.ActiveScene().buildIndex, 1);
    // The frame lasted 0.01 s, yet the level clock reads 0, because the swap comes after that
    // frame's time has been counted.
    EXPECT_DOUBLE_EQ(engine.time.timeSinceLevelLoad, 0);
    EXPECT_NE(std::find(log.begin(), log.end(), "start:OnDestroy"), log.end());
}

TEST_F(SceneFixture, ReloadBuildsTheActiveSceneAfresh) {
    engine.LoadSceneNow("Garage");
    GameObject* first = GameObject::Find("garage-object");
    // A Ref turns false once its object is destroyed. The raw pointer would dangle, and comparing
    // addresses proves nothing, since a new object may reuse the old one's memory.
    Ref<GameObject> firstRef(first);
    engine.ReloadActiveScene();
    engine.Step(0.01f);
    EXPECT_FALSE(firstRef);
    EXPECT_NE(GameObject::Find("garage-object"), nullptr);
}

TEST_F(SceneFixture, BackgroundLoadStopsAtNineTenthsUntilActivationIsAllowed) {
    engine.LoadSceneNow("Start");
    auto op = engine.LoadSceneAsync("Garage");
    ASSERT_TRUE(op);
    op->SetAllowSceneActivation(false);
    StepFrames(engine, 120);
    // Progress holds at 0.9 for as long as activation is withheld, and the old scene stays live.
    // The last tenth comes with the swap itself.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(GameObject::Find("start-object"), nullptr);
    op->SetAllowSceneActivation(true);
    engine.Step(0.01f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.f);
    EXPECT_EQ(engine.ActiveScene().name, "Garage");
}

TEST_F(SceneFixture, BackgroundProgressGrowsOverTime) {
    engine.LoadSceneNow("Start");
    auto op = engine.LoadSceneAsync(1);
    engine.Step(0.05f);
    float early = op->Progress();
    EXPECT_GT(early, 0.f);
    EXPECT_LT(early, 0.9f);
    engine.Step(0.05f);
    EXPECT_GT(op->Progress(), early);
}

TEST_F(SceneFixture, BackgroundLoadsActivateOneAFrameInTheOrderAsked) {
    engine.LoadSceneNow("Start");
    engine.backgroundLoadSeconds = 0; // ready at the first end of frame
    // Both loads are ready at the first end of frame, but one swap is made per frame. Garage goes
    // first and Start waits at 0.9 for the second Step.
    auto garage = engine.LoadSceneAsync("Garage");
    auto start = engine.LoadSceneAsync("Start");
    engine.Step(0.01f);
    EXPECT_EQ(engine.ActiveScene().name, "Garage");
    EXPECT_TRUE(garage->IsDone());
    EXPECT_FALSE(start->IsDone());
    EXPECT_FLOAT_EQ(start->Progress(), 0.9f);
    engine.Step(0.01f);
    EXPECT_EQ(engine.ActiveScene().name, "Start");
    EXPECT_TRUE(start->IsDone());
}

TEST_F(SceneFixture, ASingleSceneLoadWinsOverABackgroundLoadInFlight) {
    // The start screen loads the garage in the background; a script asks for another scene.
    engine.RegisterScene("Ride", [] { GameObject::Create("ride-object"); });
    using Ask = std::function<std::shared_ptr<AsyncOperation>(Engine&)>;
    // One row per way of competing with a background load: ask issues the requests and returns the
    // background operation, wins is the scene active long afterwards, and dropped says whether the
    // operation was abandoned.
    struct Case {
        const char* name;
        Ask ask;
        const char* wins;
        bool dropped;
    };
    const Case cases[] = {
        {"by name while it loads",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             e.Step(0.1f);
             e.LoadScene("Ride");
             return op;
         },
         "Ride", true},
        {"by build index in the frame it would finish",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             // After 0.2 s the load is still unfinished, and the following 0.1 s would complete
             // it, so both requests fall due at the same end of frame.
             e.Step(0.2f);
             e.LoadScene(2);
             e.Step(0.1f);
             return op;
         },
         "Ride", true},
        {"while it waits for activation",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             op->SetAllowSceneActivation(false);
             StepFrames(e, 30);
             e.LoadScene("Ride");
             e.Step(0.01f);
             // Permission that arrives after the load was dropped must not revive it.
             op->SetAllowSceneActivation(true);
             return op;
         },
         "Ride", true},
        {"asked in the same frame, before the background load began",
         [](Engine& e) {
             // The order of the two calls makes no difference: the background load is dropped even
             // though it was asked for second.
             e.LoadScene("Ride");
             return e.LoadSceneAsync("Garage");
         },
         "Ride", true},
        {"reloading the active scene",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             e.ReloadActiveScene();
             return op;
         },
         "Start", true},
        {"at once, outside the frame loop",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             e.LoadSceneNow("Ride");
             return op;
         },
         "Ride", true},
        {"an unknown scene changes nothing",
         [](Engine& e) {
             auto op = e.LoadSceneAsync("Garage");
             // A refused request must leave the pending background load alone, so Garage still
             // activates.
             e.LoadScene("Nowhere");
             return op;
         },
         "Garage", false},
    };
    Log::Capture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one engine, so each starts again from Start, whatever the row before left
        // active.
        engine.LoadSceneNow("Start");
        std::shared_ptr<AsyncOperation> op = c.ask(engine);
        ASSERT_TRUE(op);
        StepFrames(engine, 60); // long after the background load would have finished
        EXPECT_EQ(engine.ActiveScene().name, c.wins);
        EXPECT_TRUE(op->IsDone()); // nobody waits for a dropped load forever
        EXPECT_EQ(op->IsDropped(), c.dropped);
        // Dropped and activated loads both report done. Progress tells them apart, as a dropped
        // one stays below 1.
        EXPECT_EQ(op->Progress() < 1.f, c.dropped);
    }
}

TEST_F(SceneFixture, ABackgroundLoadTakenBackNeverActivatesAndTheOneBehindItGoesOn) {
    engine.RegisterScene("Ride", [] { GameObject::Create("ride-object"); });
    engine.LoadSceneNow("Start");
    auto held = engine.LoadSceneAsync("Garage");
    held->SetAllowSceneActivation(false);
    StepFrames(engine, 30);
    // Queued behind the held load, so it can activate only once that one is out of the way.
    auto next = engine.LoadSceneAsync("Ride");
    // Cancelling works at once: the operation is done and dropped before another frame runs.
    engine.CancelSceneLoad(held);
    held->SetAllowSceneActivation(true);
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(held->IsDropped());
    StepFrames(engine, 60);
    EXPECT_EQ(engine.ActiveScene().name, "Ride");
    EXPECT_TRUE(next->IsDone());
    EXPECT_FALSE(next->IsDropped());
    engine.CancelSceneLoad(next); // done already: nothing happens
    EXPECT_FALSE(next->IsDropped());
}

TEST_F(SceneFixture, ChildrenOfSurvivorsSurviveToo) {
    engine.LoadSceneNow("Start");
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    // Detaching keeps the child independent of its parent, which stays an ordinary object of Start
    // and is destroyed with it.
    engine.DontDestroyOnLoad(child); // a child is detached first
    EXPECT_EQ(child->transform.Parent(), nullptr);
    engine.LoadSceneNow("Garage");
    EXPECT_EQ(GameObject::Find("child"), child);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

} // namespace
