/*
 * Runs an HTTP server on a loopback port for the network tests. The constructor registers the
 * routes, binds the port and starts a listening thread; the handlers then run on the server's own
 * threads. They share the stored bodies under a mutex, and the counters and the closing flag as
 * atomics. Long answers keep looking at closing, which the destructor sets first, so that shutting
 * down does not wait for a stream to run its full time.
 */
#include "platform/net/TestServer.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// cpp-httplib comes from Debian uninstrumented: ThreadSanitizer sees its server threads' own
// memcmp and memcpy calls without the locks around them. Only what it calls is let through.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcpp-httplib.so.0.11\n";
}

namespace {
using namespace std::chrono_literals;

// Sleeps up to `d`, in short steps, while the server is not closing.
void Nap(const std::atomic<bool>& closing, std::chrono::milliseconds d) {
    // Waiting in 10 ms steps lets a sleeper notice closing soon after it is set, even in the
    // middle of a 30 s nap.
    for (auto end = std::chrono::steady_clock::now() + d; !closing && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(10ms);
}

void Redirect(httplib::Response& res, const std::string& to) {
    res.status = 302;
    res.set_header("Location", to);
}
} // namespace

// The handlers capture this, so the object has to stay at one address for as long as the server
// runs.
TestServer::TestServer() : server(std::make_unique<httplib::Server>()) {
    httplib::Server& s = *server;
    // The logger runs on a server thread once the answer has been written, so a client can hold
    // the body shortly before the count goes up.
    s.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
    s.Get("/text",
          [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    s.Get(R"(/json/([\w.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        // A name that was not set gives an empty body with status 200, not a 404.
        res.set_content(Stored(req.matches[1]), "application/json");
    });
    s.Get(R"(/png/([\w.-]+))", [this](const httplib::Request& req, httplib::Response& res) {
        res.set_content(Stored(req.matches[1]), "image/png");
    });
    s.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("status " + std::string(req.matches[1]), "text/plain");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // The provider is called again and again until done, with sent as the bytes written so
        // far. One byte per call and 200 ms before each makes 100 bytes in about 20 s.
        res.set_chunked_content_provider("text/plain", [this](size_t sent, httplib::DataSink& sink) {
            if (sent == 0) ++streamsStarted;
            if (sent >= 100 || closing) {
                sink.done();
                return true;
            }
            Nap(closing, 200ms);
            // A failed write is how the server learns that the client has gone.
            if (!sink.write("x", 1)) ++streamsCut;
            return true;
        });
    });
    s.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
            // Needs no test for the first call, since done ends the stream within it. Nothing is
            // written here, so a client that leaves is not added to streamsCut.
            ++streamsStarted;
            Nap(closing, 30s);
            sink.done();
            return true;
        });
    });
    s.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [this](size_t sent, httplib::DataSink& sink) {
                                             // Built once and shared by all requests; it is read
                                             // and not changed.
                                             static const std::string chunk(16 * 1024, 'z');
                                             if (sent == 0) ++streamsStarted;
                                             // False breaks the stream off, where done would end
                                             // it as a complete answer.
                                             if (closing) return false;
                                             if (!sink.write(chunk.data(), chunk.size())) {
                                                 ++streamsCut;
                                                 return false;
                                             }
                                             Nap(closing, 1ms);
                                             return true;
                                         });
    });
    s.Get("/declared-big", [](const httplib::Request&, httplib::Response& res) {
        // 64u << 20 is 67108864 bytes. The length goes out in the headers, then the provider gives
        // up at its first call.
        res.set_content_provider(64u << 20, "application/octet-stream",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
    });
    s.Get(R"(/redirect/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // From /redirect/chain/2 a client is sent to 1, then to 0, which answers: two redirects.
        int left = std::stoi(req.matches[1]);
        if (left <= 0)
            res.set_content("arrived", "text/plain");
        else
            Redirect(res, "/redirect/chain/" + std::to_string(left - 1));
    });
    s.Get("/redirect/loop",
          [](const httplib::Request&, httplib::Response& res) { Redirect(res, "/redirect/loop"); });
    s.Get("/redirect/ftp", [](const httplib::Request&, httplib::Response& res) {
        Redirect(res, "ftp://127.0.0.1/flags.json");
    });
    s.Get("/redirect/file",
          [](const httplib::Request&, httplib::Response& res) { Redirect(res, "file:///etc/passwd"); });
    s.Get("/redirect/gopher",
          [](const httplib::Request&, httplib::Response& res) { Redirect(res, "gopher://127.0.0.1/1"); });
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    port = s.bind_to_any_port("127.0.0.1");
    // When binding fails no thread is started, and Running reports false.
    if (port <= 0) return;
    // listen_after_bind blocks until the server is stopped, hence a thread of its own.
    thread = std::thread([this] { server->listen_after_bind(); });
    // A stop before the listening loop began would be missed.
    while (!server->is_running())
        std::this_thread::sleep_for(1ms);
}

TestServer::~TestServer() {
    // The order matters: closing ends the naps and streams, stop ends the listening, and the join
    // waits for both. Without the flag, a /stall request could hold the join for up to 30 s.
    closing = true;
    server->stop();
    if (thread.joinable()) thread.join();
}

// The path must begin with a slash, as it is put right after the port.
std::string TestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

void TestServer::SetJson(const std::string& name, std::string text) {
    // Texts and pictures share one map, so a later call with the same name replaces the body under
    // both /json and /png.
    SetBody(name, std::move(text));
}

void TestServer::SetBody(const std::string& name, std::string bytes) {
    // Tests may change a body while server threads are reading.
    std::lock_guard lock(mutex);
    bodies[name] = std::move(bytes);
}

std::string TestServer::Stored(const std::string& name) const {
    std::lock_guard lock(mutex);
    auto it = bodies.find(name);
    // Returns a copy made under the lock; a reference could be overwritten by SetBody while the
    // answer is being sent.
    return it == bodies.end() ? std::string() : it->second;
}

std::string ClosedPortUrl() {
    // A port the system just gave out and took back: nothing listens there now.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system to choose a free one.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length);
    // getsockname has filled in the chosen port, in network byte order. It must be read before the
    // socket is closed.
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/text";
}
