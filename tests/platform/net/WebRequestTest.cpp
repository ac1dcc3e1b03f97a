/*
 * Drives web requests against a loopback server and checks the result, error text, status and
 * content each one ends with. A request is made from a URL, started by Send() and normally brought
 * to its end by stepping the engine until IsDone() holds, because a worker runs the transfers
 * while the main thread takes frames. The fixture pairs one server with one engine for this. Other
 * tests await a request inside a routine, send while offline or without an engine, and cut
 * transfers short by release, by Abort() or by ending the engine.
 */
#include "platform/net/WebRequest.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/DecodedImage.h"
#include "platform/net/JsonReader.h"
#include "platform/net/Network.h"
#include "platform/net/TestPictures.h"
#include "platform/net/TestServer.h"
#include "platform/net/WebRequestSystem.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Limits short enough that the slow cases end in about a second.
WebLimits Quick() {
    WebLimits l;
    l.connectTimeoutMs = 2000;
    l.totalTimeoutMs = 3000;
    l.lowSpeedBytes = 64;
    l.lowSpeedSeconds = 1;
    // This is 262144 bytes, the number the /endless case below looks for in its error text; change
    // both together.
    l.maxBodyBytes = 256 * 1024;
    return l;
}

// Steps frames until `done` holds; false when a minute of real time passes first (a guard
// against a hang, not a measure of speed).
template <typename F> bool StepUntil(Engine& engine, F done) {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;) {
        engine.Step(1.f / 60);
        // The check comes after the step, so at least one frame runs even when the condition
        // already holds.
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

// Members are destroyed in reverse order, so the engine goes first and joins its worker while the
// server still exists.
struct WebRequests : ::testing::Test {
    TestServer server;
    Engine engine;

    void SetUp() override { ASSERT_TRUE(server.Running()); }

    // A failed ASSERT here leaves only this helper, not the calling test, so callers still check
    // the result themselves.
    void Fetch(WebRequest& request) {
        request.Send();
        ASSERT_TRUE(StepUntil(engine, [&] { return request.IsDone(); })) << request.Url();
    }
};

TEST_F(WebRequests, EachKindOfAnswerEndsInItsResult) {
    server.SetBody("icon.png", PngBytes(3, 2));
    server.SetBody("photo.jpg", JpegBytes(8, 8));
    // The body is that of a 3x2 picture, but its claimed size would need 3.6 billion bytes at four
    // bytes a pixel. The case expects an error that names the claimed size.
    server.SetBody("huge.png", WithClaimedSize(PngBytes(3, 2), 30000, 30000));
    server.SetBody("page.png", "<html>moved</html>");
    struct Case {
        std::string url;
        bool picture;
        WebResult result;
        // Empty for a success. Searching for an empty string always finds it, so for those cases
        // the separate check that the error is empty does the work.
        std::string says; // in the error text
        // The last status received, kept even when the request then fails: /slow and /stall end in
        // ConnectionError with 200. It is 0 when no answer came at all.
        long status;
    };
    const std::string refused = ClosedPortUrl();
    // The chain cases mark the redirect limit from both sides: three hops arrive, while the fourth
    // is left unfollowed and its 302 becomes the final status. Redirects to other schemes also
    // stop at the 302.
    const std::vector<Case> cases = {
        Case{server.Url("/text"), false, WebResult::Success, "", 200},
        Case{server.Url("/redirect/chain/3"), false, WebResult::Success, "", 200},
        Case{server.Url("/png/icon.png"), true, WebResult::Success, "", 200},
        Case{server.Url("/status/500"), false, WebResult::ProtocolError,
             "HTTP 500 from http://127.0.0.1:", 500},
        Case{server.Url("/status/404"), true, WebResult::ProtocolError, "HTTP 404", 404},
        Case{server.Url("/redirect/chain/4"), false, WebResult::ProtocolError, "not followed", 302},
        Case{server.Url("/redirect/loop"), false, WebResult::ProtocolError, "not followed", 302},
        Case{server.Url("/redirect/ftp"), false, WebResult::ProtocolError, "not followed", 302},
        Case{server.Url("/redirect/file"), false, WebResult::ProtocolError, "not followed", 302},
        Case{server.Url("/redirect/gopher"), false, WebResult::ProtocolError, "not followed", 302},
        Case{server.Url("/endless"), false, WebResult::DataProcessingError, "larger than 262144 bytes", 200},
        Case{server.Url("/declared-big"), false, WebResult::DataProcessingError, "larger than", 200},
        Case{server.Url("/png/huge.png"), true, WebResult::DataProcessingError, "30000x30000", 200},
        Case{server.Url("/png/page.png"), true, WebResult::DataProcessingError, "not a PNG", 200},
        Case{server.Url("/png/missing.png"), true, WebResult::DataProcessingError, "empty", 200},
        Case{server.Url("/slow"), false, WebResult::ConnectionError, "no answer from", 200},
        Case{server.Url("/stall"), false, WebResult::ConnectionError, "no answer from", 200},
        Case{refused, false, WebResult::ConnectionError, "no answer from " + refused, 0},
        Case{"ftp://127.0.0.1/flags.json", false, WebResult::ConnectionError, "only http and https", 0},
        Case{"file:///etc/passwd", true, WebResult::ConnectionError, "only http and https", 0},
        Case{"", false, WebResult::ConnectionError, "only http and https", 0},
    };
    // All at once: the one worker runs them side by side.
    std::vector<WebRequest> requests;
    // The vector grows while earlier requests are already under way, so a sent request has to
    // survive being moved to new storage.
    for (const Case& c : cases) {
        requests.push_back(c.picture ? WebRequest::GetTexture(c.url, Quick())
                                     : WebRequest::Get(c.url, Quick()));
        requests.back().Send();
    }
    ASSERT_TRUE(StepUntil(engine, [&] {
        return std::all_of(requests.begin(), requests.end(), [](const WebRequest& r) { return r.IsDone(); });
    }));
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const WebRequest& r = requests[i];
        // Comparing names makes a failure print words, and the std::string on one side makes it a
        // comparison of text, not of pointers.
        EXPECT_EQ(WebResultName(r.Result()), std::string(WebResultName(c.result)))
            << c.url << ": " << r.Error();
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << c.url << ": " << r.Error();
        EXPECT_EQ(r.Error().empty(), c.result == WebResult::Success) << c.url;
        EXPECT_EQ(r.ResponseCode(), c.status) << c.url;
        // An image is there only when a picture was asked for and the request succeeded; a failed
        // picture request must not leave a partial one.
        EXPECT_EQ(r.Image() != nullptr, c.picture && c.result == WebResult::Success) << c.url;
    }
    EXPECT_EQ(engine.System<WebRequestSystem>().InFlight(), 0u);
}

TEST_F(WebRequests, AnswersAreTextsAndTextures) {
    WebRequest text = WebRequest::Get(server.Url("/redirect/chain/2"));
    WebRequest picture = WebRequest::GetTexture(server.Url("/png/icon.png"));
    // The body is set after the request object is made but before Send(), which is what starts the
    // transfer.
    server.SetBody("icon.png", PngBytes(4, 3));
    text.Send();
    picture.Send();
    ASSERT_TRUE(StepUntil(engine, [&] { return text.IsDone() && picture.IsDone(); }));
    EXPECT_EQ(text.Text(), "arrived");
    std::shared_ptr<Texture> texture = picture.DownloadedTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 3);
    EXPECT_EQ(texture->Name(), server.Url("/png/icon.png"));
    // With four pixels a row and four bytes a pixel the index is (4 + 3) * 4 = 28, the first byte
    // of that pixel, and the expected value equals its column.
    EXPECT_EQ(texture->Pixels()[(1 * 4 + 3) * 4], 3); // x 3, y 1
    EXPECT_EQ(picture.DownloadedTexture(), texture) << "made once";
    EXPECT_EQ(text.DownloadedTexture(), nullptr);

    // The body of a document is what the reader takes.
    server.SetJson("links.json", R"({"Gameurl1": "https://example.invalid/1", "Gameurl2": 2})");
    WebRequest links = WebRequest::Get(server.Url("/json/links.json"));
    Fetch(links);
    ASSERT_EQ(links.Result(), WebResult::Success);
    Log::Capture log;
    std::string first;
    EXPECT_FALSE(
        JsonReader::Read<std::string>(links.Text(), "links document", [](JsonObject& o, std::string& s) {
            o.Read("Gameurl1", s);
            o.Read("Gameurl2", s);
        }));
    EXPECT_TRUE(
        log.Contains(Log::Channel::Error, "links document refused: member 'Gameurl2' is a whole number"));
}

// A routine waits for its request and reads the answer on the main thread.
struct Downloader : Component {
    PR_COMPONENT(Downloader, Component)
public:
    std::string url;
    // InProgress doubles as the "not finished" mark that the test polls. The routine sets this and
    // the fields after it without suspending in between, so once the test sees a new value the
    // others are filled in too.
    WebResult result = WebResult::InProgress;
    std::string text;
    std::thread::id readOn;
    // Stays -1 if the routine never resumes, which the check for at least one frame would catch.
    int framesWaited = -1;

    void Start() override { StartRoutine(Download()); }
    Routine Download() {
        // The request is a local of the coroutine, so it lives on across the wait and is released
        // when the routine ends.
        WebRequest request = WebRequest::Get(url);
        long first = Time::FrameCount();
        co_await request.Send();
        framesWaited = static_cast<int>(Time::FrameCount() - first);
        result = request.Result();
        text = request.Text();
        readOn = std::this_thread::get_id();
    }
};
PR_DESCRIBE(Downloader) {}

TEST_F(WebRequests, ARoutineWaitsForItsRequestOnTheMainThread) {
    GameObject* object = engine.CreateObject("downloader");
    Downloader* d = object->AddComponent<Downloader>();
    // Set before the first step, because Start() hands over to the routine that reads it.
    d->url = server.Url("/text");
    ASSERT_TRUE(StepUntil(engine, [&] { return d->result != WebResult::InProgress; }));
    EXPECT_EQ(d->result, WebResult::Success);
    EXPECT_EQ(d->text, "hello");
    EXPECT_EQ(d->readOn, std::this_thread::get_id());
    EXPECT_GE(d->framesWaited, 1);
}

TEST_F(WebRequests, OfflineNothingIsSentAndEveryRequestFailsAtOnce) {
    // Marked reachable first, so that the checks after it show the offline switch overriding this
    // setting.
    Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Network::IsReachable());
    Network::SetOffline(true);
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    WebRequest r = WebRequest::Get(server.Url("/text"));
    r.Send();
    EXPECT_TRUE(r.IsDone()) << "no frame needed";
    EXPECT_EQ(r.Result(), WebResult::ConnectionError);
    EXPECT_NE(r.Error().find("offline"), std::string::npos) << r.Error();
    WebRequest picture = WebRequest::GetTexture(server.Url("/png/icon.png"));
    picture.Send();
    EXPECT_EQ(picture.Result(), WebResult::ConnectionError);
    // A condition that is true at once makes this exactly one frame, a chance for anything wrongly
    // queued to reach the server before the counts are read.
    StepUntil(engine, [] { return true; });
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(engine.FindSystem<WebRequestSystem>(), nullptr) << "no worker was started";

    Network::SetOffline(false);
    // Leaving offline mode brings back the reachability set at the top of the test, without
    // setting it again.
    EXPECT_TRUE(Network::IsReachable());
    Network::SetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
}

// A plain TEST, since the fixture would create an engine. No frame can be stepped here, so Send()
// itself has to end the request with its error.
TEST(Network, IsNotReachableWithoutAnEngine) {
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    WebRequest r = WebRequest::Get("http://127.0.0.1:1/text");
    r.Send();
    EXPECT_EQ(r.Result(), WebResult::ConnectionError);
}

TEST_F(WebRequests, ReleasingOrAbortingARequestEndsItsTransfer) {
    {
        WebRequest endless = WebRequest::Get(server.Url("/endless"));
        endless.Send();
        // Waiting until the server has begun the stream makes sure a running transfer is dropped,
        // not one still to start.
        ASSERT_TRUE(StepUntil(engine, [&] { return server.StreamsStarted() == 1; }));
    } // released unfinished: the worker drops the transfer and the server sees the stream cut
    EXPECT_TRUE(StepUntil(engine, [&] { return server.StreamsCut() == 1; }));
    EXPECT_TRUE(StepUntil(engine, [&] { return engine.System<WebRequestSystem>().InFlight() == 0; }));

    WebRequest stalled = WebRequest::Get(server.Url("/stall"));
    stalled.Send();
    // The server's count runs on through the test: the endless stream was the first, so this one
    // is the second.
    ASSERT_TRUE(StepUntil(engine, [&] { return server.StreamsStarted() == 2; }));
    stalled.Abort();
    ASSERT_TRUE(StepUntil(engine, [&] { return stalled.IsDone(); }));
    EXPECT_EQ(stalled.Result(), WebResult::ConnectionError);
    EXPECT_NE(stalled.Error().find("aborted"), std::string::npos) << stalled.Error();
}

TEST(WebShutdown, EndingTheEngineAbortsWhatRunsWithoutWaitingForTheServer) {
    TestServer server;
    ASSERT_TRUE(server.Running());
    // Both requests are declared outside the engine's scope so that they outlive it and can still
    // be queried and aborted afterwards.
    WebRequest stalled = WebRequest::Get(server.Url("/stall"));
    WebRequest endless = WebRequest::Get(server.Url("/endless"));
    {
        Engine engine;
        stalled.Send();
        endless.Send();
        ASSERT_TRUE(StepUntil(engine, [&] { return server.StreamsStarted() == 2; }));
    } // joins the worker, which waits for neither stream
    EXPECT_FALSE(stalled.IsDone()) << "never handed back once the engine is gone";
    stalled.Abort(); // harmless now
    // No engine is left to step, so the test just sleeps and polls the server, for 30 seconds at
    // most.
    auto end = std::chrono::steady_clock::now() + 30s;
    while (server.StreamsCut() < 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(server.StreamsCut(), 1);
}

} // namespace
