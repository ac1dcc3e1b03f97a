/*
 * Follows a link through the steps of being opened: the filter that accepts or refuses it, the
 * launcher it is handed to, and the child process that receives it as an argument. The middle
 * tests replace the launcher or switch opening off, and read the outcome from the captured log.
 * The last test starts real processes, using a small shell script as the opener so that the
 * argument it received can be read from a file.
 */
#include "platform/app/OpenUrl.h"
#include "platform/app/Application.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/TempDirectory.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LinkCase {
    const char* url;
    bool opened;
};

TEST(OpenUrl, OnlyWebAndStoreLinksWithoutControlCharactersAreOpened) {
    // The scheme matches in any letter case but must start the text, so a leading space is
    // refused. Something has to follow it, as the bare "https:" shows, and a control character is
    // refused wherever it stands, 0x7f included.
    const LinkCase cases[] = {
        {"http://example.com/", true},
        {"https://play.google.com/store/apps/developer?id=Pedal+Rush+Games", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"market://details?id=com.pedalrush.game", true},
        {"MaRkEt://details?id=x", true},
        {"", false},
        {"https:", false},
        {"example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {" https://example.com", false},
        {"https://example.com/\nhttps://other.example", false},
        {"https://example.com/\r", false},
        {"https://exa\tmple.com", false},
        {"https://example.com/\x7f", false},
        // The opener's own options must never get through as a link.
        {"--help", false},
        {"--manual", false},
        {"-https://example.com", false},
        {"--version https://example.com", false},
    };
    for (const LinkCase& c : cases)
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.opened) << "'" << c.url << "'";
    // The explicit length keeps the NUL and what follows it: 20 characters of link, the NUL and 6
    // more make 27. Built from the literal alone, the string would end at the NUL and be an
    // acceptable link.
    std::string withNul("https://example.com/\0--help", 27);
    EXPECT_FALSE(Application::IsOpenableUrl(withNul));
}

TEST(OpenUrl, HandsAcceptedLinksToTheLauncherAndLogsTheRest) {
    Engine engine;
    std::vector<std::string> launched;
    // Records the link in place of opening it, and returns true to report success.
    Application::SetUrlLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    Log::Capture log;
    EXPECT_TRUE(Application::OpenUrl("https://example.com/a"));
    EXPECT_FALSE(Application::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenUrl("https://example.com/\n--help"));
    // The two refused links must not have reached the launcher at all, and each adds one error
    // line.
    EXPECT_EQ(launched, std::vector<std::string>{"https://example.com/a"});
    EXPECT_EQ(log.Count(Log::Channel::Error, "is not opened"), 2);
    // The refused link is named on one line, its newline written out.
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "'https://example.com/\\x0a--help'"));
}

TEST(OpenUrl, HeadlessRunsAndRunsThatSaySoOnlyLogTheLink) {
    Engine engine;
    Application::SetHeadless(true);
    // A launcher set and cleared again leaves the default.
    Application::SetUrlLauncher([](const std::string&) { return false; });
    // Null removes the launcher that was set just above.
    Application::SetUrlLauncher(nullptr);
    Log::Capture log;
    // Writing the link to the log counts as success, so the caller gets true although nothing was
    // opened.
    EXPECT_TRUE(Application::OpenUrl("https://example.com/policy"));
    EXPECT_TRUE(
        log.Contains(Log::Channel::Plain, "https://example.com/policy (not opened: the game runs headless)"));

    // In a window, the environment can keep the browser shut.
    Application::SetHeadless(false);
    // An assertion, because going on without the variable could open a real browser from the test.
    ASSERT_EQ(setenv(Application::NoBrowserVariable, "1", 1), 0);
    EXPECT_TRUE(Application::OpenUrl("https://example.com/more"));
    // The environment belongs to the whole process, so the variable would otherwise still be set
    // for tests that run later.
    unsetenv(Application::NoBrowserVariable);
    EXPECT_TRUE(log.Contains(Log::Channel::Plain,
                             "https://example.com/more (not opened: PEDAL_RUSH_NO_BROWSER is set)"));
}

// True once `pid` is gone for good: ended and reaped, not left a zombie.
bool Reaped(pid_t pid) {
    // The steady clock is not moved by changes to the system time, so the wait is bounded at 20
    // seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // Signal 0 delivers nothing and only asks whether the process exists. A zombie still
        // exists, so ESRCH appears only once its parent has waited for it.
        if (kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(OpenUrl, TheOpenerGetsTheLinkAsOneArgumentWithoutAShellAndIsReaped) {
    TempDirectory dir;
    const std::filesystem::path out = dir.Path() / "argument";
    const std::filesystem::path injected = dir.Path() / "injected";
    // Shell syntax in the link stays text: only a shell would run it.
    const std::string url =
        "https://example.com/?a=1;touch " + injected.string() + "&b=$(touch " + injected.string() + ")'\"";
    std::string why;
    // After the script, "sh" fills $0, the link is $1 and the output path is $2. The script quotes
    // both and prints with '%s' and no newline, so the file should hold exactly the link's bytes.
    pid_t pid =
        Application::SpawnDetached({"sh", "-c", "printf '%s' \"$1\" > \"$2\"", "sh", url, out.string()}, why);
    // Checked before the wait, since kill takes zero and negative ids as groups of processes
    // instead of a single one.
    ASSERT_GT(pid, 0) << why;
    // Waiting for the end of the process also ensures that the file is complete before it is read.
    ASSERT_TRUE(Reaped(pid));
    EXPECT_EQ(TempDirectory::ReadFile(out), url);
    EXPECT_FALSE(std::filesystem::exists(injected));

    // A program that cannot be found is reported to the caller at once, as -1 with the reason in
    // `why`.
    pid = Application::SpawnDetached({"pedal-rush-no-such-opener", url}, why);
    EXPECT_EQ(pid, -1);
    EXPECT_NE(why.find("cannot start pedal-rush-no-such-opener"), std::string::npos) << why;
}

} // namespace
