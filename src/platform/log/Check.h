#pragma once
// Two tools for two kinds of failure.
//
// PR_ASSERT(cond, message...) is for a broken invariant: a mistake in the game's own code that
// no file, saved value or player can cause (a vehicle template built without its rigid body).
// It yields cond as a bool. When cond is false, builds without NDEBUG (debug, the tests) log
// "file:line: broken invariant (cond): message" and abort; release builds log that line, once
// for that call site, and the caller goes on with its fallback:
//     if (!PR_ASSERT(body, "the bike has no body")) return;
//
// PR_REQUIRE(cond, message...) is for missing or bad data: it logs "file:line: message" once
// for that call site and returns from the current function, so a part missing from a ride does
// not fill the log frame after frame. PR_REQUIRE_OR(cond, action, message...) runs `action`
// instead of the plain return (`return false`, `continue`, `co_return`).
//
// The message is built only when it is written. Each site keeps its own atomic flag, so a site
// reached from several threads still writes one line.

#include "platform/log/Log.h"

#include <atomic>
#include <string_view>

namespace Log {

// The "written already" flag of one call site.
class OnceSite {
public:
    constexpr OnceSite() = default;
    // True for the first caller since the process started or the sites were last re-armed.
    bool First();

private:
    std::atomic<unsigned> writtenIn{0};
};

namespace Detail {
// "file:line: text" on the error log; the file is named from the source tree's root down.
void WriteAt(const char* file, int line, std::string_view text);
// Logs a broken invariant and, when `stop` is set, aborts.
void BrokenInvariant(OnceSite& site, const char* file, int line, const char* condition, std::string_view text,
                     bool stop);
} // namespace Detail

} // namespace Log

#ifdef NDEBUG
#define PR_ASSERT_STOPS false
#else
#define PR_ASSERT_STOPS true
#endif

#define PR_ASSERT(cond, ...)                                                                                 \
    ([&]() -> bool {                                                                                         \
        if (static_cast<bool>(cond)) return true;                                                            \
        static ::Log::OnceSite prAssertSite;                                                                 \
        ::Log::Detail::BrokenInvariant(prAssertSite, __FILE__, __LINE__, #cond, ::Log::Concat(__VA_ARGS__),  \
                                       PR_ASSERT_STOPS);                                                     \
        return false;                                                                                        \
    }())

#define PR_REQUIRE_OR(cond, action, ...)                                                                     \
    do {                                                                                                     \
        if (!static_cast<bool>(cond)) {                                                                      \
            static ::Log::OnceSite prRequireSite;                                                            \
            if (prRequireSite.First())                                                                       \
                ::Log::Detail::WriteAt(__FILE__, __LINE__, ::Log::Concat(__VA_ARGS__));                      \
            action;                                                                                          \
        }                                                                                                    \
    } while (false)

#define PR_REQUIRE(cond, ...) PR_REQUIRE_OR(cond, return, __VA_ARGS__)
