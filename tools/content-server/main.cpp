// content-server: serves a folder of the maker's documents (ad flags, later the house panel,
// the promotion catalogue and its icons) over HTTP on the loopback address only, so that the
// game can be played and tested with them out of the box.
//
//     content-server --root tools/content-server/samples [--port 8765] [--delay-ms N]
//
// --delay-ms holds every answer back that long (0 to 60000), to see the game with a slow host.
// Port 0 takes any free port. Once it listens it prints one line,
// "content-server: serving ROOT at http://127.0.0.1:PORT/", and serves until SIGINT or SIGTERM.
// A query (the ad-flag address ends in "?time=<seconds>") does not change which file is sent.

#include <httplib.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

namespace {
httplib::Server* running = nullptr;

void OnSignal(int) {
    if (running) running->stop();
}

int Usage(const std::string& why) {
    std::cerr << "content-server: " << why
              << "\nusage: content-server --root FOLDER [--port N] [--delay-ms N]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    std::string root;
    long port = 8765;
    long delayMs = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--root" || arg == "--port" || arg == "--delay-ms") && i + 1 >= argc)
            return Usage(arg + " needs a value");
        if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--port") {
            char* end = nullptr;
            std::string text = argv[++i];
            port = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end || port < 0 || port > 65535)
                return Usage("--port must be 0 to 65535, got " + text);
        } else if (arg == "--delay-ms") {
            char* end = nullptr;
            std::string text = argv[++i];
            delayMs = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end || delayMs < 0 || delayMs > 60000)
                return Usage("--delay-ms must be 0 to 60000, got " + text);
        } else {
            return Usage("unknown argument '" + arg + "'");
        }
    }
    std::error_code ec;
    if (root.empty()) return Usage("--root is missing");
    if (!std::filesystem::is_directory(root, ec)) return Usage("there is no folder '" + root + "'");

    httplib::Server server;
    server.set_keep_alive_timeout(1); // a stop waits for idle connections no longer than this
    // Files only, below the root (the library refuses paths that climb out of it).
    if (!server.set_mount_point("/", root)) return Usage("the folder '" + root + "' cannot be served");
    if (delayMs > 0)
        server.set_pre_routing_handler([delayMs](const httplib::Request&, httplib::Response&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            return httplib::Server::HandlerResponse::Unhandled;
        });
    const char* host = "127.0.0.1";
    int bound = port == 0 ? server.bind_to_any_port(host)
                          : (server.bind_to_port(host, static_cast<int>(port)) ? static_cast<int>(port) : -1);
    if (bound <= 0) {
        std::cerr << "content-server: cannot listen on " << host << ":" << port << " (in use?)\n";
        return 1;
    }
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::cout << "content-server: serving " << root << " at http://" << host << ":" << bound << "/"
              << std::endl;
    bool ok = server.listen_after_bind();
    running = nullptr;
    return ok ? 0 : 1;
}
