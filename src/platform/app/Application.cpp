#include "platform/app/Application.h"

#include <atomic>

namespace {
std::string identifier = "com.pedalrush.game";
std::string version = "0.1.0";
std::atomic<bool> quit{false};
std::atomic<int> exitCode{0};
bool headless = true;
} // namespace

namespace Application {
std::string Identifier() { return identifier; }
std::string Version() { return version; }
std::string PlatformName() { return "Linux"; }
void SetIdentity(const std::string& id, const std::string& v) {
    identifier = id;
    version = v;
}
void Quit(int code) {
    exitCode = code;
    quit = true;
}
bool QuitRequested() { return quit; }
int ExitCode() { return exitCode; }
void ResetQuit() {
    quit = false;
    exitCode = 0;
}
bool IsHeadless() { return headless; }
void SetHeadless(bool h) { headless = h; }
} // namespace Application
