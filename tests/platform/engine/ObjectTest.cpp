/*
 * Exercises a real Engine through object lookup, messages, templates, delayed destruction, events
 * and random ranges. Tests that use objects declare a local Engine first, because
 * GameObject::Create and the static finders are called without one and rely on it. An object
 * passed to Destroy is checked only after a later Step, since that is where the removal is carried
 * out. The small components here carry the ids, references and connections that the tests compare.
 */
#include "platform/engine/Math.h"
#include "platform/engine/Recorder.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

struct Marker : Component {
    PR_COMPONENT(Marker, Component)
public:
    int id = 0;
    Ref<GameObject> partner; // wired by the template's builder
};
PR_DESCRIBE(Marker) {}

TEST(Finding, ByTypeSkipsInactiveUnlessAsked) {
    Engine engine;
    GameObject* hidden = GameObject::Create("hidden");
    hidden->AddComponent<Marker>()->id = 1;
    hidden->SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Marker>(true), nullptr);
    GameObject::Create("shown")->AddComponent<Marker>()->id = 2;
    // The hidden marker with id 1 was made first and still exists, so 2 shows that activity
    // decides, not age.
    EXPECT_EQ(engine.FindObjectOfType<Marker>()->id, 2);
    EXPECT_EQ(engine.FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST(Finding, ByNameTagParentAndChildren) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform);
    GameObject* leaf = GameObject::Create("leaf", &mid->transform);
    leaf->tag = "Finish";
    root->AddComponent<Marker>()->id = 10;
    leaf->AddComponent<Marker>()->id = 30;
    EXPECT_EQ(GameObject::FindWithTag("Finish"), leaf);
    // The upward search starts at the object itself: leaf finds its own 30, while mid has no
    // Marker and climbs to root's 10.
    EXPECT_EQ(leaf->GetComponentInParent<Marker>()->id, 30);
    EXPECT_EQ(mid->GetComponentInParent<Marker>()->id, 10);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>()->id, 30);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // Switching leaf off hides it from the child search and from the tag search, though it still
    // exists.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(mid->GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Finish"), nullptr);
}

TEST(Messages, ReachEveryReceiverAndReportWhenNoneListens) {
    // Declared before the engine so that it is destroyed after it: the recorders still write here
    // while the engine takes its objects down.
    std::vector<std::string> log;
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform);
    auto* a = root->AddComponent<Recorder>(&log, "a");
    auto* b = root->AddComponent<Recorder>(&log, "b");
    auto* c = child->AddComponent<Recorder>(&log, "c");
    root->SendMessage("Ping");
    // SendMessage reaches both recorders on root but not the one on the child: 1 + 1 + 0 = 2.
    EXPECT_EQ(a->pings + b->pings + c->pings, 2);
    root->BroadcastMessage("Ping");
    EXPECT_EQ(c->pings, 1);
    root->SendMessage("SetValue", 7);
    EXPECT_EQ(a->lastValue, 7);

    Log::Capture capture;
    root->SendMessage("Nobody");
    EXPECT_EQ(capture.Count(Log::Channel::Error, "SendMessage Nobody has no receiver!"), 1);
    // The false waives the need for a receiver, so the count below stays at the one error from the
    // call before.
    root->SendMessage("Nobody", {}, false);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "Nobody"), 1);
    // SetValue takes an int, so a string argument is reported and the operation is not run;
    // lastValue keeps its 7.
    root->SendMessage("SetValue", std::string("not a number"));
    EXPECT_EQ(a->lastValue, 7);
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "do not fit"));
}

TEST(Templates, InstantiateBuildsWiresAndCopies) {
    Engine engine;
    int builds = 0;
    // The builder runs anew for each instance, and `builds` counts the runs.
    Prefab car("Car", [&] {
        ++builds;
        GameObject* root = GameObject::Create("Car");
        GameObject* wheel = GameObject::Create("Wheel", &root->transform);
        wheel->transform.SetLocalPosition({1, 0, 0});
        root->AddComponent<Marker>()->partner = wheel;
        return root;
    });
    GameObject* first = engine.Instantiate(car, {0, 0, 10}, Math::Identity());
    ASSERT_NE(first, nullptr);
    // The wheel sits at (1, 0, 0) under a root placed at (0, 0, 10) without rotation, which gives
    // (1, 0, 10).
    EXPECT_EQ(first->transform.Find("Wheel")->Position(), Vector3(1, 0, 10));
    first->transform.SetLocalScale({2, 2, 2});
    GameObject* copy = engine.Instantiate(first, {0, 0, 20}, Math::Identity());
    ASSERT_NE(copy, nullptr);
    // Copying an instance runs its template's builder again, then carries over changes made since,
    // such as the scale of 2. That is why the copy's partner is a wheel of its own.
    EXPECT_EQ(builds, 2);
    Marker* m = copy->GetComponent<Marker>();
    EXPECT_EQ(m->partner.Get(), copy->transform.Find("Wheel")->gameObject); // its own wheel
    EXPECT_EQ(copy->transform.LocalScale(), Vector3(2, 2, 2));

    Log::Capture capture;
    GameObject* plain = GameObject::Create("plain");
    // An object that came from no template and a Prefab without a builder both give null, with one
    // error each.
    EXPECT_EQ(engine.Instantiate(plain, {}, Math::Identity()), nullptr);
    EXPECT_EQ(engine.Instantiate(Prefab(), {}, Math::Identity()), nullptr);
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 2u);
}

// Destroys its partner when it is destroyed itself.
struct Pair : Component {
    PR_COMPONENT(Pair, Component)
public:
    Ref<GameObject> partner;
    void OnDestroy() override {
        // The check covers a partner that was never set or is already destroyed, as a Ref turns
        // false once its object is gone.
        if (partner) gameObject->GetEngine().Destroy(partner.Get());
    }
};
PR_DESCRIBE(Pair) {}

TEST(Destroying, AfterADelayOfGameTime) {
    Engine engine;
    Ref<GameObject> o(GameObject::Create("o"));
    engine.Destroy(o.Get(), 0.5f);
    engine.time.timeScale = 0;
    StepFrames(engine, 60, 0.1f); // game time stands still, and so does the countdown
    EXPECT_EQ(GameObject::Find("o"), o.Get());
    engine.time.timeScale = 1;
    // Four frames bring game time to 0.4 of the 0.5 seconds; the single step after them completes
    // the delay.
    StepFrames(engine, 4, 0.1f);
    EXPECT_TRUE(o);
    engine.Step(0.1f);
    EXPECT_FALSE(o);
    StepFrames(engine, 3, 0.1f); // nothing left to do, nothing goes wrong
}

TEST(Destroying, WhatARemovalDestroysGoesInTheSameFrame) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    // A chain: removing a asks for b, and removing b asks for c. One Step has to work through
    // requests that arrive while it is already removing objects.
    a->AddComponent<Pair>()->partner = b;
    b->AddComponent<Pair>()->partner = c;
    Ref<GameObject> cRef(c);
    engine.Destroy(a);
    engine.Step(0.01f);
    EXPECT_FALSE(cRef);
    EXPECT_TRUE(engine.Objects().empty());
}

TEST(Events, ListenersAddedOrRemovedWhileRaisingWaitForTheNextRaise) {
    Event<int> e;
    std::vector<int> seen;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in before the first raise.
    int second = 0;
    int first = e.Add([&](int v) {
        seen.push_back(v);
        e.Remove(second);
    });
    second = e.Add([&](int v) { seen.push_back(v * 10); });
    // The first listener removes the second during this raise, yet the second still hears it and
    // adds 10. The next raise reaches only the first, which adds 2.
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    e.Remove(first);
    EXPECT_FALSE(e.HasListeners());
    e.Invoke(3); // no listeners: nothing happens
}

TEST(Events, AConnectionHoldsItsListenerUntilDroppedMovedAwayOrReassigned) {
    Event<int> e;
    int first = 0, second = 0;
    {
        // Leaving the block destroys the connection and so removes the listener; the raise with 2
        // no longer counts.
        EventConnection scoped = e.Connect([&](int) { ++first; });
        e.Invoke(1);
    }
    e.Invoke(2);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(e.HasListeners());

    EventConnection a = e.Connect([&](int) { ++first; });
    EventConnection b = std::move(a); // the listener moves with it and is not removed twice
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(b.Connected());
    e.Invoke(3);
    EXPECT_EQ(first, 2);
    b = e.Connect([&](int) { ++second; }); // reassigning drops the old listener
    e.Invoke(4);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(e.ListenerCount(), 1u);
    e.Remove(42); // an id nobody holds removes nothing
    EXPECT_TRUE(b.Connected());
    b.Disconnect();
    EXPECT_FALSE(e.HasListeners());
}

TEST(Events, AConnectionOutlivingItsEventHasNothingToRemove) {
    EventConnection kept;
    {
        Event<> e;
        // The event dies at the end of this block while the connection lives on, so the connection
        // must notice that its event is gone.
        kept = e.Connect([] {});
        EXPECT_TRUE(kept.Connected());
    }
    EXPECT_FALSE(kept.Connected());
    EventConnection moved = std::move(kept);
    moved.Disconnect();
    Event<> other;
    // A connection that lost its event can be used again. `other` is declared after `moved` and so
    // dies before it, which repeats the outliving case at the end of the test.
    moved = other.Connect([] {});
    EXPECT_TRUE(moved.Connected());
}

// Listens to a class-wide event and to an instance event on another object, keeping only the
// connections: nothing unsubscribes by hand.
struct Announcer : Component {
    PR_COMPONENT(Announcer, Component)
public:
    // One event for the whole class, which outlives each Engine; a listener left behind would
    // still be called in later tests.
    static inline Event<int> everyone;
    Event<int> mine;
};
PR_DESCRIBE(Announcer) {}

struct Listener : Component {
    PR_COMPONENT(Listener, Component)
public:
    int* heard = nullptr; // outside the component, so that it can be read after the component is gone
    Ref<Announcer> source;
    void Awake() override {
        // The lambda captures this and writes through `heard` unchecked, so `heard` must be set
        // before either event is raised.
        fromEveryone = Announcer::everyone.Connect([this](int v) { *heard += v; });
        if (Announcer* a = source.Get()) fromSource = a->mine.Connect([this](int v) { *heard += v; });
    }

private:
    // Being members, these are destroyed with the component and take the listeners that capture it
    // out of both events.
    EventConnection fromEveryone, fromSource;
};
PR_DESCRIBE(Listener) {}

// A listener that wakes with its fields set.
Listener* Listen(Announcer* source, int* heard) {
    GameObject* o = GameObject::Create("listener");
    // Awake reads `source`, so the object is switched off while the fields are filled in;
    // switching it on lets Awake run with them.
    o->SetActive(false);
    auto* listener = o->AddComponent<Listener>();
    listener->heard = heard;
    listener->source = source;
    o->SetActive(true);
    return listener;
}

TEST(Events, ADestroyedListenerIsNeverCalled) {
    Engine engine;
    int heard = 0;
    auto* announcer = GameObject::Create("announcer")->AddComponent<Announcer>();
    Listener* first = Listen(announcer, &heard);
    Announcer::everyone.Invoke(1);
    announcer->mine.Invoke(10);
    // One raise on each event: 1 + 10.
    EXPECT_EQ(heard, 11);

    engine.Destroy(first->gameObject);
    engine.Step(0.01f);
    Announcer::everyone.Invoke(100);
    announcer->mine.Invoke(1000);
    EXPECT_EQ(heard, 11);
    EXPECT_FALSE(Announcer::everyone.HasListeners());
    EXPECT_FALSE(announcer->mine.HasListeners());

    // The announcer goes first: the listener's connection to its event is left with nothing.
    Listener* second = Listen(announcer, &heard);
    engine.Destroy(announcer->gameObject);
    engine.Step(0.01f);
    Announcer::everyone.Invoke(5);
    // Only the class-wide event is left to hear: 11 + 5 = 16.
    EXPECT_EQ(heard, 16);
    engine.Destroy(second->gameObject);
    engine.Step(0.01f);
    Announcer::everyone.Invoke(5);
    EXPECT_EQ(heard, 16);
}

TEST(RandomNumbers, IntRangeExcludesTheTopFloatRangeIncludesBoth) {
    // The seed is fixed, so each run draws the same numbers and the check for a zero cannot fail
    // by chance.
    RandomSource r(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        float f = r.Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawLow);
    // With equal bounds there is no value below the top, and the bound itself is returned.
    EXPECT_EQ(r.Range(5, 5), 5);
    // Equal seeds must give equal sequences.
    RandomSource a(42), b(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

} // namespace
