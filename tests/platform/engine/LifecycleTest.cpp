/*
 * Checks when and in what order the engine calls its components, by letting recorders write each
 * callback into a shared list and comparing that list after single frames. Creating or enabling
 * something calls Awake and OnEnable at once unless a batch is open, while Start and the updates
 * wait for a frame. Destruction is only marked when asked for and carried out at the end of the
 * next step. The engine is declared before any object is made, and lists are cleared between
 * phases so that each comparison covers one phase.
 */
#include "platform/engine/Recorder.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Looks for another object from within Awake, so the flag tells whether that object already
// existed when Awake ran.
struct Finder : Component {
    PR_COMPONENT(Finder, Component)
    bool sawOther = false;
    void Awake() override { sawOther = GameObject::Find("other") != nullptr; }
};
struct Spawner : Component {
    PR_COMPONENT(Spawner, Component)
    Lines* log = nullptr;
    // Runs each frame, so it checks for a recorder first; without that a new one would be added in
    // every update.
    void Update() override {
        if (!gameObject->GetComponent<Recorder>()) gameObject->AddComponent<Recorder>(log, "late");
    }
};
struct Faulty : Component {
    PR_COMPONENT(Faulty, Component)
    void Update() override { throw std::runtime_error("missing reference"); }
};
PR_DESCRIBE(Finder) {}
PR_DESCRIBE(Spawner) {}
PR_DESCRIBE(Faulty) {}

TEST(Lifecycle, FirstFramesRunCallbacksInOrder) {
    Lines log;
    Engine engine;
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>(&log);
    EXPECT_EQ(log, (Lines{"Awake", "OnEnable"}));
    log.clear();
    engine.Step(0.02f); // exactly one fixed step, before Start: FixedUpdate waits for Start
    EXPECT_EQ(log, (Lines{"Start", "Update", "LateUpdate"}));
    log.clear();
    engine.Step(0.02f);
    EXPECT_EQ(log, (Lines{"FixedUpdate", "Update", "LateUpdate"}));
    log.clear();
    engine.Destroy(o);
    EXPECT_TRUE(log.empty()); // destruction waits for the end of the frame
    // The object gets no Start or Update in this last frame; a destroyed object sees only the two
    // closing callbacks.
    engine.Step(0.001f);
    EXPECT_EQ(log, (Lines{"OnDisable", "OnDestroy"}));
}

TEST(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
    Lines log;
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->transform);
    auto* r = child->AddComponent<Recorder>(&log);
    engine.Step(0.01f);
    EXPECT_TRUE(log.empty());
    // The child's own flag stays true while the parent is off; it is the combined state that holds
    // back Awake.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (Lines{"Awake", "OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake happens once in a component's life, while turning the parent off and on repeats only
    // the disable and enable pair.
    EXPECT_EQ(log, (Lines{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
    engine.Step(0.01f);
    // The first step fell while the parent was inactive and does not count.
    EXPECT_EQ(r->updates, 1);
}

TEST(Lifecycle, DisabledComponentAwakesButNeitherEnablesNorStarts) {
    Lines log;
    Engine engine;
    // Outside a batch, adding the component would run OnEnable before it could be disabled. The
    // batch holds the callbacks back until EndBatch, when the component is already switched off.
    engine.BeginBatch();
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>(&log);
    r->SetEnabled(false);
    engine.EndBatch();
    engine.Step(0.01f);
    EXPECT_EQ(log, (Lines{"Awake"}));
    r->SetEnabled(true);
    engine.Step(0.01f);
    EXPECT_EQ(log, (Lines{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));
}

TEST(Lifecycle, BatchWakesTheWholeTreeAfterItIsBuilt) {
    // A component's Awake can find objects created after it within the same batch.
    Engine engine;
    engine.BeginBatch();
    auto* f = GameObject::Create("finder")->AddComponent<Finder>();
    GameObject::Create("other");
    engine.EndBatch();
    EXPECT_TRUE(f->sawOther);
}

TEST(Lifecycle, TimeScaleZeroStopsFixedStepsButNotUpdates) {
    Engine engine;
    auto* r = GameObject::Create("o")->AddComponent<Recorder>();
    engine.time.timeScale = 0;
    StepFrames(engine, 10);
    EXPECT_EQ(r->updates, 10);
    EXPECT_EQ(r->fixedUpdates, 0);
    EXPECT_DOUBLE_EQ(engine.time.time, 0);
    // Real time goes on for 10 / 60 s, and updates follow it, while game time and the fixed steps
    // that depend on it stand still.
    EXPECT_NEAR(engine.time.unscaledTime, 10.0 / 60, 1e-6);
    EXPECT_EQ(engine.time.frameCount, 10);
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    Engine engine;
    auto* r = GameObject::Create("o")->AddComponent<Recorder>();
    // This first short frame gets Start out of the way, because fixed updates are held back until
    // a component has started.
    engine.Step(0.001f); // Start
    engine.time.timeScale = 2;
    for (int i = 0; i < 10; ++i)
        engine.Step(0.01f); // 0.2 s of game time = 10 steps of 0.02
    EXPECT_EQ(r->fixedUpdates, 10);
    // A long frame is cut to the maximum frame time.
    engine.time.timeScale = 1;
    // Five seconds would otherwise bring some 250 fixed steps of 0.02 s in one frame.
    engine.Step(5.f);
    EXPECT_NEAR(engine.time.deltaTime, engine.time.maximumDeltaTime, 1e-6);
}

TEST(Lifecycle, DestroyedReferencesReadAsNone) {
    Engine engine;
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> objectRef(o);
    Ref<Recorder> componentRef(o->AddComponent<Recorder>());
    engine.Destroy(o);
    EXPECT_TRUE(objectRef); // until the end of the frame
    // A search by name skips an object marked for destruction at once, although references to it
    // still read as valid until the frame ends.
    EXPECT_EQ(GameObject::Find("o"), nullptr);
    engine.Step(0.01f);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
}

TEST(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Lines log;
    Engine engine;
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<Recorder>(&log);
    engine.Destroy(r);
    // The component can no longer be found as soon as it is marked, but its OnDisable and
    // OnDestroy come with the next step.
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    engine.Step(0.01f);
    EXPECT_EQ(log, (Lines{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
    EXPECT_EQ(GameObject::Find("o"), o);
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    Lines log;
    Engine engine;
    auto* s = GameObject::Create("o")->AddComponent<Spawner>();
    s->log = &log;
    engine.Step(0.001f);
    EXPECT_EQ(log, (Lines{"late:Awake", "late:OnEnable"})); // no LateUpdate before Start
    log.clear();
    engine.Step(0.001f);
    EXPECT_EQ(log, (Lines{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST(Lifecycle, CallbackExceptionIsLoggedAndEndsOnlyThatCallback) {
    Engine engine;
    Log::Capture capture;
    // The faulty object is created first, so its exception comes before the good one's update and
    // would cut it off if it escaped.
    GameObject::Create("bad")->AddComponent<Faulty>();
    auto* r = GameObject::Create("good")->AddComponent<Recorder>();
    StepFrames(engine, 2);
    EXPECT_EQ(r->updates, 2);
    // Two reports for two frames: a component that throws stays enabled and is called again in the
    // next frame.
    EXPECT_EQ(capture.Count(Log::Channel::Error, "Faulty.Update on 'bad' failed: missing reference"), 2);
}

TEST(Lifecycle, UpdatesFollowTheOrderOfEnablingThroughDisablesAndReenables) {
    Lines log;
    Engine engine;
    GameObject* o = GameObject::Create("o");
    Recorder* a = o->AddComponent<Recorder>(&log, "a");
    Recorder* b = o->AddComponent<Recorder>(&log, "b");
    Recorder* c = o->AddComponent<Recorder>(&log, "c");
    // Runs one frame and returns the tags of the recorders updated in it, in order. It keeps only
    // the first character of each line, so tags must be single letters.
    auto updates = [&] {
        log.clear();
        engine.Step(0.001f);
        Lines seen;
        for (auto& line : log)
            if (line.ends_with(":Update")) seen.push_back(line.substr(0, 1));
        return seen;
    };
    // The first frame gets the Start calls out of the way, and its result is not needed.
    updates();
    a->SetEnabled(false);
    EXPECT_EQ(updates(), (Lines{"b", "c"}));
    c->SetEnabled(false); // after the list closed up behind a
    EXPECT_EQ(updates(), (Lines{"b"}));
    a->SetEnabled(true);
    c->SetEnabled(true);
    // Enabling again puts a component at the end of the order, not back in its old place: b
    // stayed, then a and c joined in the order they were enabled.
    EXPECT_EQ(updates(), (Lines{"b", "a", "c"}));
    b->SetEnabled(false);
    b->SetEnabled(true);
    // Switching b off and on between two frames is enough to move it behind the others.
    EXPECT_EQ(updates(), (Lines{"a", "c", "b"}));
}

} // namespace
