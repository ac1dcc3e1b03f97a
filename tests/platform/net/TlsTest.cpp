// A loopback https server whose certificate no authority signed: the request must refuse it.

#include "platform/engine/Engine.h"
#include "platform/net/WebRequest.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(Tls, ACertificateNoAuthoritySignedIsRefused) {
    // The process id in the name keeps test runs that go on side by side out of each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("pr-tls-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // Made for 127.0.0.1 itself, so that only the missing signature can fail it.
    std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                       "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                       key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) {
        fs::remove_all(dir);
        GTEST_SKIP() << "the openssl command cannot make a certificate here";
    }
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    // Binding comes before the thread starts, so the port is known here and the URL below can
    // carry it.
    int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(1ms);

    {
        Engine engine;
        WebRequest r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/text");
        r.Send();
        // The clock bounds the wait, so a request that hangs ends in failed checks, not a stuck
        // run.
        for (auto end = std::chrono::steady_clock::now() + 60s;
             !r.IsDone() && std::chrono::steady_clock::now() < end;) {
            engine.Step(1.f / 60);
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_EQ(r.Result(), WebResult::ConnectionError) << r.Error();
        // Other failures end in ConnectionError too, so the error text has to show that the
        // certificate was the cause.
        EXPECT_NE(r.Error().find("certificate"), std::string::npos) << r.Error();
        EXPECT_EQ(r.Text(), "");
    }
    // Stopping makes listen_after_bind() return in the other thread; without it the join would
    // wait forever.
    server.stop();
    thread.join();
    fs::remove_all(dir);
}

} // namespace
