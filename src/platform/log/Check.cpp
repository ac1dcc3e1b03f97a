#include "platform/log/Check.h"

#include <cstdlib>
#include <string>

namespace Log {
namespace {

// Sites remember the round they wrote in; a new round re-arms them all. Starts at 1, so a site
// that never wrote (0) is armed.
std::atomic<unsigned> currentRound{1};

// ".../src/ride/KQ_PlayerHandler.cpp" -> "ride/KQ_PlayerHandler.cpp", the way includes name it;
// ".../tests/ride/RideRulesTest.cpp" -> "tests/ride/RideRulesTest.cpp".
std::string_view ShortName(std::string_view file) {
    size_t at = file.rfind("/src/");
    if (at != std::string_view::npos) return file.substr(at + 5);
    for (std::string_view root : {"/tests/", "/bench/"}) {
        at = file.rfind(root);
        if (at != std::string_view::npos) return file.substr(at + 1);
    }
    return file;
}

} // namespace

bool OnceSite::First() {
    unsigned now = currentRound.load(std::memory_order_relaxed);
    return writtenIn.exchange(now, std::memory_order_relaxed) != now;
}

void RearmOnceSites() {
    currentRound.fetch_add(1, std::memory_order_relaxed);
}

namespace Detail {

void WriteAt(const char* file, int line, std::string_view text) {
    Error(ShortName(file), ":", line, ": ", text);
}

void BrokenInvariant(OnceSite& site, const char* file, int line, const char* condition, std::string_view text,
                     bool stop) {
    if (site.First() || stop)
        Error(ShortName(file), ":", line, ": broken invariant (", condition, "): ", text);
    if (stop) std::abort();
}

} // namespace Detail
} // namespace Log
