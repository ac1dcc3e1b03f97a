// The game in a window on a virtual X server of its own: what a lost display and a screenshot
// that cannot be saved do to the exit code.

#include "app/ChildProcess.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool HaveXvfb() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// ":N" from the first complete line of only digits; empty before there is one.
std::string DisplayIn(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (!lines.eof() && !line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
            return ":" + line;
    return {};
}

struct WindowRun : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("pr-window-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<ChildProcess> server;
    std::string display;

    void SetUp() override {
        if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): no window to open";
        fs::create_directories(dir);
        // Xvfb picks a free display and writes its number on a line of its own.
        server = std::make_unique<ChildProcess>(std::vector<std::string>{
            "Xvfb", "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"});
        ASSERT_TRUE(server->WaitUntil([&](const std::string& out) {
            return !(display = DisplayIn(out)).empty();
        })) << server->Output();
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<ChildProcess> Game(const std::string& script) {
        std::ofstream(dir / "run.script") << script;
        // Mesa's and X's own allocations outlive the process on purpose; leak checks would fail them.
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{std::string(PR_BINARY_DIR) + "/pedal-rush", "--data-dir",
                                     (dir / "data").string(), "--script", (dir / "run.script").string()},
            ChildProcess::Environment{{"DISPLAY", display},
                                      {"WAYLAND_DISPLAY", std::nullopt},
                                      {"SDL_VIDEODRIVER", std::nullopt},
                                      {"ASAN_OPTIONS", "detect_leaks=0"},
                                      {"LIBGL_ALWAYS_SOFTWARE", "1"}});
    }
};

TEST_F(WindowRun, ALostDisplayHasItsOwnExitCodeAndKeepsWhatWasSaved) {
    auto game = Game("set-pref Before int 5\ndump prefs\nwait 1e9\n");
    ASSERT_TRUE(game->WaitForOutput("\"Before\"")) << game->Output();
    ASSERT_NE(game->Output().find("render: window"), std::string::npos) << game->Output();
    server->Signal(SIGTERM);
    EXPECT_EQ(game->Wait(), 3) << game->Output();
    EXPECT_NE(game->Output().find("the connection to the display was lost"), std::string::npos)
        << game->Output();
    auto opened = PreferenceStore::Open(dir / "data");
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_EQ(opened.store->GetInt("Before"), 5);
}

TEST_F(WindowRun, AScreenshotThatCannotBeSavedFailsTheScript) {
    struct Case {
        fs::path file;
        int exitCode;
    };
    for (const Case& c : {Case{dir / "shot.png", 0}, Case{dir / "nowhere" / "shot.png", 1}}) {
        auto game = Game("frames 2\nscreenshot " + c.file.string() + "\nframes 1\n");
        EXPECT_EQ(game->Wait(), c.exitCode) << game->Output();
        EXPECT_EQ(fs::exists(c.file), c.exitCode == 0) << c.file;
        if (c.exitCode != 0) {
            EXPECT_NE(game->Output().find("the picture could not be saved to '" + c.file.string() + "'"),
                      std::string::npos)
                << game->Output();
        }
    }
}

} // namespace
