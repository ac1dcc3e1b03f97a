// The game in a real window under Xvfb, started the way a developer starts the debug build: it
// ends cleanly with leak detection on, and a missing sound card costs one line of log.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct WindowedRun : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("pr-window-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    int exitStatus = -1;
    std::vector<std::string> errorLines; // standard error, one entry a line

    void SetUp() override {
        if (!Have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb): no window";
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `environment` goes before the command ("NAME=value ..."), `args` after the game's path.
    void Run(const std::string& environment, const std::string& args,
             const std::string& screen = "1280x720") {
        std::string cmd = environment + " xvfb-run -a -s '-screen 0 " + screen + "x24' " PR_LAUNCH +
                          std::string(PR_BINARY_DIR) + "/pedal-rush " + args + " --data-dir " +
                          (dir / "data").string() + " >" + (dir / "out.txt").string() + " 2>" +
                          (dir / "err.txt").string();
        exitStatus = std::system(cmd.c_str());
        errorLines.clear();
        std::ifstream err(dir / "err.txt");
        for (std::string line; std::getline(err, line);)
            errorLines.push_back(line);
    }
    std::string Errors() const {
        std::ostringstream out;
        for (const auto& l : errorLines)
            out << l << "\n";
        return out.str();
    }
    int LinesStartingWith(const std::string& start) const {
        int n = 0;
        for (const auto& l : errorLines)
            n += l.rfind(start, 0) == 0;
        return n;
    }
    int LinesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& l : errorLines)
            n += l.find(text) != std::string::npos;
        return n;
    }
};

// In the debug build leak detection is on: anything of the game's own left unfreed fails the run.
TEST_F(WindowedRun, EndsCleanlyWithLeakDetectionOn) {
    Run("", "--scene island --frames 600");
    EXPECT_EQ(exitStatus, 0) << Errors();
    EXPECT_EQ(LinesContaining("LeakSanitizer"), 0) << Errors();
}

TEST_F(WindowedRun, WithoutASoundCardTheLogSaysSoInOneLine) {
    // OpenAL through ALSA, with an ALSA set-up that has no device at all: no sound on any machine.
    std::string noSound =
        "ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH=" + (dir / "no-such-asound.conf").string() + " ";
    struct Case {
        const char* what;
        std::string environment;
        std::string args;
        bool alsaLines;   // ALSA's own complaints
        bool openAlLines; // OpenAL Soft's own
    };
    for (const Case& c : {Case{"by default", "", "", false, false},
                          Case{"verbose logs let the libraries speak", "", "--verbose", true, true},
                          Case{"a log level set for OpenAL stays", "ALSOFT_LOGLEVEL=1 ", "", false, true}}) {
        Run(noSound + c.environment, "--scene island --frames 30 " + c.args);
        ASSERT_EQ(exitStatus, 0) << c.what << "\n" << Errors();
        EXPECT_EQ(LinesContaining("the game runs without sound"), 1) << c.what << "\n" << Errors();
        int alsa = LinesStartingWith("ALSA lib "), openAl = LinesStartingWith("AL lib: ");
        EXPECT_EQ(alsa > 0, c.alsaLines) << c.what << "\n" << Errors();
        EXPECT_EQ(openAl > 0, c.openAlLines) << c.what << "\n" << Errors();
        // Everything else on standard error is the game's own log: "[hh:mm:ss.mmm] ...".
        EXPECT_EQ(LinesStartingWith("[") + alsa + openAl, static_cast<int>(errorLines.size()))
            << c.what << "\n"
            << Errors();
    }
}

// The full-screen setting on a screen larger than the window: the next start opens full screen,
// and leaving it gives the window back its size.
TEST_F(WindowedRun, FullScreenIsKeptForTheNextStartAndLeavingItGivesTheWindowBack) {
    auto script = [&](const std::string& name, const std::string& steps) {
        std::ofstream(dir / name) << steps;
        return "--scene island --script " + (dir / name).string();
    };
    auto shot = [&](const char* name) { return "screenshot " + (dir / name).string() + "\nframes 2\n"; };
    auto saved = [&](const char* name, const char* size) {
        return LinesContaining("screenshot saved to " + (dir / name).string() + " (" + size + ")");
    };
    Run("",
        script("first.script", "frames 3\n" + shot("a.png") +
                                   "call * PlayerSettings SetFullscreen true\nframes 10\n" + shot("b.png")),
        "1600x900");
    ASSERT_EQ(exitStatus, 0) << Errors();
    EXPECT_EQ(saved("a.png", "1280x720"), 1) << Errors();
    EXPECT_EQ(saved("b.png", "1600x900"), 1) << Errors();

    Run("",
        script("next.script", "frames 3\n" + shot("c.png") +
                                  "call * PlayerSettings SetFullscreen false\nframes 10\n" + shot("d.png")),
        "1600x900");
    ASSERT_EQ(exitStatus, 0) << Errors();
    EXPECT_EQ(saved("c.png", "1600x900"), 1) << Errors();
    EXPECT_EQ(saved("d.png", "1280x720"), 1) << Errors();
}

} // namespace
