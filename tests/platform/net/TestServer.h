#pragma once
// An HTTP server on a free loopback port, in the test's own process, with the answers a
// misbehaving content host can give:
//   /text                 200 "hello"
//   /json/NAME            200, the JSON text set with SetJson(NAME, ...)
//   /png/NAME             200, the bytes set with SetBody(NAME, ...) as image/png
//   /status/CODE          that status, body "status CODE"
//   /slow                 200, one byte every 200 ms for 20 s
//   /stall                200 with its headers, then no byte at all for 30 s
//   /endless              200, an endless stream of 16 KiB chunks
//   /declared-big         200 with a Content-Length of 64 MiB (the body never comes)
//   /redirect/chain/N     N redirects in a row, then 200 "arrived"
//   /redirect/loop        redirects to itself
//   /redirect/ftp, /redirect/file, /redirect/gopher   redirects to another scheme
// Streams that are cut by the client are counted (StreamsCut), so a test can see a transfer
// end on the wire.

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool Running() const { return port > 0; }
    std::string Url(const std::string& path) const;
    void SetJson(const std::string& name, std::string text);
    void SetBody(const std::string& name, std::string bytes);
    int Requests() const { return requests.load(); }
    // Streaming answers (/slow, /stall, /endless) begun, and cut by the client.
    int StreamsStarted() const { return streamsStarted.load(); }
    int StreamsCut() const { return streamsCut.load(); }

private:
    std::string Stored(const std::string& name) const;

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    std::map<std::string, std::string> bodies;
    std::atomic<int> requests{0};
    std::atomic<int> streamsStarted{0};
    std::atomic<int> streamsCut{0};
    std::atomic<bool> closing{false};
};

// A loopback address where nothing listens.
std::string ClosedPortUrl();
