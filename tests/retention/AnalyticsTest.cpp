// The analytics façade's event texts, how its SDK starts, and the SDK stand-in's event file:
// written line by line, kept within its size, posted to a collector on loopback and kept when
// no collector takes them.

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/Network.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "retention/GameAnalyticsController.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A small HTTP server that keeps the body of each post and answers with a status the test can
// change. Its handler runs on the server's threads while the test reads and writes from its own,
// hence the mutex around the bodies and the atomic status.
struct Collector {
    httplib::Server server;
    std::thread thread;
    int port = -1;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::atomic<int> status{200};

    Collector() {
        server.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(mutex);
                // The body is kept whatever status is answered, so a refused post leaves an entry
                // as well.
                bodies.push_back(request.body);
            }
            response.status = status.load();
            response.set_content("ok", "text/plain");
        });
        // Binding happens here and not on the thread, so the port is known before Url() is used.
        // The system picks a free one, which keeps parallel runs apart.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waiting until the server runs keeps a very short test from calling stop() before
        // listening has begun, which could leave join() waiting. A failed bind gives a negative
        // port and skips the wait.
        while (port > 0 && !server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~Collector() {
        // stop() makes the listening call return; without it join() would not end.
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }
    // A copy made under the lock, so the caller can look through it while posts still arrive.
    std::vector<std::string> Bodies() {
        std::lock_guard lock(mutex);
        return bodies;
    }
};

struct Analytics : ::testing::Test {
    std::filesystem::path folder;
    Engine engine;

    Analytics() {
        // The process id and the test's name keep runs side by side out of each other's files. The
        // folder is emptied first because a process id can come round again.
        folder = std::filesystem::temp_directory_path() /
                 ("pr-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Log::ClearHistory();
    }
    ~Analytics() override { std::filesystem::remove_all(folder); }

    AnalyticsSdk& Sdk() { return engine.System<AnalyticsSdk>(); }
    // Without a collector the events stay in the file, which is what the tests of texts and sizes
    // read.
    void Configure(std::string collector = "", size_t maxBytes = 64 * 1024) {
        AnalyticsSdkSettings s;
        s.eventFile = folder / AnalyticsSdk::FileName;
        s.maxFileBytes = maxBytes;
        s.collector = std::move(collector);
        s.retrySeconds = 1.f;
        Sdk().Configure(s);
    }
    GameAnalyticsController* AddController(const char* name = "Analytics") {
        GameAnalyticsController* c = GameObject::Create(name)->AddComponent<GameAnalyticsController>();
        // The frame lets the controller start before the test sends events through it.
        engine.Step(1.f / 60);
        return c;
    }
    // Frames until `done` holds; false after a minute of real time (a guard against a hang).
    template <typename F> bool StepUntil(F done) {
        // The limit is in real time because answers come from another thread; the short sleep
        // gives that thread room, while game time advances by whole frames.
        for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
            engine.Step(1.f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
};

TEST_F(Analytics, EachEventIsOneJsonLineWithItsText) {
    Configure();
    GameAnalyticsController* c = AddController();
    c->LevelStartEvent(0);
    c->LevelCompleteEvent(2);
    c->LevelFailEvent(13);
    c->UnlockOneWeaponOrVehicleOrPlayer(3, 1500, 4);
    c->ShowCustomEvent();
    // The start, complete and fail calls become status 1, 2 and 3 with the mode number in the
    // text. The purchase puts 3 and 1500 into the event id and carries 4 as its value.
    EXPECT_EQ(Sdk().PendingEvents(),
              (std::vector<std::string>{
                  R"({"category":"progression","status":1,"progression01":"ModeNo0"})",
                  R"({"category":"progression","status":2,"progression01":"ModeNo2"})",
                  R"({"category":"progression","status":3,"progression01":"ModeNo13"})",
                  R"({"category":"design","event_id":"playerpurchaselevel:3:coins:1500","value":4})",
                  R"({"category":"design","event_id":"world1:kill:robot:laser","value":0})",
              }));
}

TEST_F(Analytics, TheSdkStartsAtOnceOrOnAnyTrackingAnswer) {
    Configure();
    AddController();
    EXPECT_EQ(Sdk().Initializations(), 1) << "no tracking question off iOS: started at once";

    // Where the question exists the SDK waits for the answer, and every answer starts it.
    for (TrackingAuthorization answer :
         {TrackingAuthorization::NotDetermined, TrackingAuthorization::Restricted,
          TrackingAuthorization::Denied, TrackingAuthorization::Authorized}) {
        SCOPED_TRACE(static_cast<int>(answer));
        // Each answer gets its own engine and with it a fresh SDK, so the count of starts begins
        // at 0.
        Engine local;
        AnalyticsSdk& sdk = local.System<AnalyticsSdk>();
        AnalyticsSdkSettings s;
        s.asksForTracking = true;
        s.trackingAnswer = answer;
        sdk.Configure(s);
        GameObject::Create("Analytics")->AddComponent<GameAnalyticsController>();
        local.Step(1.f / 60); // starts and asks
        EXPECT_EQ(sdk.Initializations(), 0);
        local.Step(1.f / 60); // the answer
        EXPECT_EQ(sdk.Initializations(), 1);
    }
}

TEST_F(Analytics, OneControllerPerSceneAndNoneMeansNoEvent) {
    EXPECT_EQ(GameAnalyticsController::Instance(), nullptr);
    GameAnalyticsController* first = AddController("First");
    GameObject* second = GameObject::Create("Second");
    // The first controller keeps its place; the second one's whole object goes, not just the
    // component, within the next frame.
    second->AddComponent<GameAnalyticsController>();
    engine.Step(1.f / 60);
    EXPECT_EQ(GameAnalyticsController::Instance(), first);
    EXPECT_EQ(engine.FindObject("Second"), nullptr) << "the copy's object is destroyed";
}

TEST_F(Analytics, TheFileKeepsTheNewestEventsWithinItsSize) {
    Configure("", 1000);
    GameAnalyticsController* c = AddController();
    // Each line is about 65 bytes with its line break, so a hundred need some 6500 and at most 15
    // fit into 1000. The oldest have to go for the newest to stay.
    for (int mode = 0; mode < 100; ++mode)
        c->LevelStartEvent(mode);
    auto events = Sdk().PendingEvents();
    EXPECT_LE(std::filesystem::file_size(folder / AnalyticsSdk::FileName), 1000u);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), R"({"category":"progression","status":1,"progression01":"ModeNo99"})");
    // A cut in the middle of a line would leave a first entry that does not begin with a brace.
    EXPECT_EQ(events.front().front(), '{') << "only whole lines are dropped";
}

TEST_F(Analytics, ACollectorTakesTheEventsAndTheFileEmpties) {
    Collector collector;
    Configure(collector.Url());
    GameAnalyticsController* c = AddController();
    c->LevelStartEvent(1);
    c->LevelCompleteEvent(1);
    // Both events are written before the next frame, so they are waiting together when the SDK
    // posts.
    ASSERT_TRUE(StepUntil([&] { return Sdk().EventsSent() == 2; }));
    // One post carries both, in order, each line closed by a line break. ASSERT, because the first
    // body is read next.
    ASSERT_EQ(collector.Bodies().size(), 1u);
    EXPECT_EQ(collector.Bodies()[0], R"({"category":"progression","status":1,"progression01":"ModeNo1"})"
                                     "\n"
                                     R"({"category":"progression","status":2,"progression01":"ModeNo1"})"
                                     "\n");
    EXPECT_TRUE(Sdk().PendingEvents().empty());
}

// An address that refuses, an answer that is an error, an address that is not http, and the
// game offline: every event stays in the file, the failure is logged once however often the
// post is retried, and the events go once the collector takes them.
TEST_F(Analytics, EventsThatCannotGoStayAndTheFailureIsLoggedOnce) {
    struct Case {
        const char* name;
        int status;
        bool closedPort;
        bool badAddress;
        bool offline;
    };
    for (const Case& k :
         {Case{"refused", 200, true, false, false}, Case{"error status", 500, false, false, false},
          Case{"not http", 200, false, true, false}, Case{"offline", 200, false, false, true}}) {
        SCOPED_TRACE(k.name);
        // The cases share the folder, and those that never get through leave their event behind;
        // without this the next case would start with two pending.
        std::filesystem::remove(folder / AnalyticsSdk::FileName);
        Log::Capture log;
        auto ErrorLines = [&] { return static_cast<int>(log.Lines(Log::Channel::Error).size()); };
        Collector collector;
        collector.status = k.status;
        std::string url = collector.Url();
        // A loopback port where nothing is expected to listen, so the connection is refused; the
        // running collector is simply not used.
        if (k.closedPort) url = "http://127.0.0.1:1/collect";
        if (k.badAddress) url = "collector.invalid:80";
        Engine local;
        // The offline switch is global and is set before the SDK can make its first attempt.
        Network::SetOffline(k.offline);
        AnalyticsSdk& sdk = local.System<AnalyticsSdk>();
        AnalyticsSdkSettings s;
        s.eventFile = folder / AnalyticsSdk::FileName;
        s.collector = url;
        s.retrySeconds = 0.1f;
        sdk.Configure(s);
        sdk.NewProgressionEvent(ProgressionStatus::Start, "ModeNo0");
        // A few retries' worth of frames.
        for (int frame = 0; frame < 120 && ErrorLines() < 3; ++frame) {
            local.Step(1.f / 60);
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(ErrorLines(), 1);
        EXPECT_EQ(sdk.PendingEvents().size(), 1u);
        EXPECT_EQ(sdk.EventsSent(), 0);
        // Switched back for every case, as the setting would otherwise carry over into the next
        // one.
        Network::SetOffline(false);
        // Only the error status and the offline case can recover; the other two keep the unusable
        // address they were configured with.
        if (!k.closedPort && !k.badAddress) {
            collector.status = 200;
            for (auto end = std::chrono::steady_clock::now() + 60s;
                 sdk.EventsSent() == 0 && std::chrono::steady_clock::now() < end;) {
                local.Step(1.f / 60);
                std::this_thread::sleep_for(2ms);
            }
            // Failed attempts do not count as sent: after all the retries the total is one, and
            // only now does the event leave the file.
            EXPECT_EQ(sdk.EventsSent(), 1);
            EXPECT_TRUE(sdk.PendingEvents().empty());
        }
    }
}

} // namespace
