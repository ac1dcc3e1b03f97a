/*
 * Checks that actions queued with Enqueue run inside a frame step, in the order they were queued,
 * and that neither many producer threads nor an action that throws makes the queue lose the
 * others. The tests share one pattern: build an Engine, add the dispatcher component, queue
 * actions, step the engine, then look at what the actions left behind. An action queued by a
 * running action belongs to the following step.
 */
#include "core/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Dispatcher, RunsQueuedActionsInOrderOnTheNextFrame) {
    Engine engine;
    GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    std::vector<int> ran;
    MainThreadDispatcher::Enqueue([&] { ran.push_back(1); });
    MainThreadDispatcher::Enqueue([&] {
        ran.push_back(2);
        MainThreadDispatcher::Enqueue([&] { ran.push_back(3); }); // waits for the next frame
    });
    EXPECT_TRUE(ran.empty());
    engine.Step(0.01f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    engine.Step(0.01f);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

TEST(Dispatcher, EightProducersLoseNothingAndKeepEachOrder) {
    Engine engine;
    GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    constexpr int producers = 8;
    constexpr int perProducer = 2000;
    std::vector<std::vector<int>> seen(producers); // touched on the main thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            // p is captured by value because the outer loop moves on while this thread runs. The
            // queued action copies p and i for the same reason: it may run after both have
            // changed.
            for (int i = 0; i < perProducer; ++i)
                MainThreadDispatcher::Enqueue([&seen, p, i] { seen[p].push_back(i); });
            finished.fetch_add(1);
        });
    // The main thread keeps running frames while the producers work.
    while (finished.load() < producers)
        engine.Step(0.001f);
    for (auto& t : threads)
        t.join();
    // The loop above can see the final count right after a frame that ran before the last actions
    // were queued. This frame, after the joins, runs whatever is left.
    engine.Step(0.001f);
    for (int p = 0; p < producers; ++p) {
        // Asserted before the loop below, which would otherwise index past the end of a short
        // list.
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(perProducer)) << "producer " << p;
        for (int i = 0; i < perProducer; ++i)
            ASSERT_EQ(seen[p][i], i) << "producer " << p;
    }
}

TEST(Dispatcher, AFailingActionIsLoggedAndTheRestStillRun) {
    Engine engine;
    GameObject::Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    bool after = false;
    MainThreadDispatcher::Enqueue([] { throw std::runtime_error("sdk went away"); });
    MainThreadDispatcher::Enqueue([&] { after = true; });
    engine.Step(0.01f);
    EXPECT_TRUE(after);
}

} // namespace
