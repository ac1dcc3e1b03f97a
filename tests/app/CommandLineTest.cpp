// Runs the pedal-rush executable the way a player or CI would and checks what it says.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and error together
};

std::string Exe() {
    return std::string(PR_BINARY_DIR) + "/pedal-rush";
}

Outcome RunGame(const std::string& args) {
    Outcome o;
    std::string cmd = Exe() + " " + args + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return o;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        o.output.append(buf.data(), n);
    int status = pclose(pipe);
    o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return o;
}

struct CommandLine : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("pr-cli-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CommandLine() { fs::create_directories(dir); }
    ~CommandLine() override { fs::remove_all(dir); }
    std::string Data() { return "--data-dir " + (dir / "data").string(); }
    std::string Script(const std::string& text) {
        fs::path p = dir / "run.script";
        std::ofstream(p) << text;
        return "--script " + p.string();
    }
};

TEST_F(CommandLine, HelpAndVersion) {
    Outcome help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("expect-pref KEY OP VALUE"), std::string::npos);
    Outcome version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("pedal-rush "), std::string::npos);
}

TEST_F(CommandLine, BadInputGetsOneClearMessageAndExitCodeTwo) {
    fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    struct Case {
        std::string args;
        std::string says;
    };
    for (const Case& c :
         {Case{"--no-such-flag", "--no-such-flag"}, Case{"--headless --frames lots", "frames"},
          Case{"--headless --dt 5", "dt"}, Case{"--headless --scene Moon " + Data(), "no scene named 'Moon'"},
          Case{"--headless --data-dir " + (file / "sub").string(), "cannot create the data directory"},
          Case{"--headless --script " + (dir / "missing.script").string() + " " + Data(),
               "cannot read the script file"},
          Case{"--headless " + Data() + " " + Script("frames 1\nfly away\n"), "unknown step 'fly'"}}) {
        Outcome o = RunGame(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    }
}

TEST_F(CommandLine, ScriptsDriveTheGameAndAFailedExpectationNamesItsLine) {
    Outcome ok = RunGame("--headless " + Data() + " " +
                         Script("frames 2\nexpect-active Data_Container true\nset-pref Currency int 10\n"
                                "call * Data_Container CoinsAddition 5\nexpect-pref Currency == 15\n"));
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    Outcome bad = RunGame("--headless " + Data() + " " + Script("# check\nexpect-pref Currency == 99\n"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("run.script:2: expect-pref Currency == 99"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("'Currency' is 15"), std::string::npos) << bad.output; // saved by the first run
}

TEST_F(CommandLine, StartSceneLeadsToTheGarageAndKeepsTheDataContainer) {
    Outcome o = RunGame(
        "--headless " + Data() + " " +
        Script("wait 0.5\nexpect-active Garage true\nexpect-active Data_Container true\ndump scene\n"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("{\"objects\""), std::string::npos);
    EXPECT_EQ(o.output.find("\"name\":\"StartScreen\""), std::string::npos) << "the start scene is gone";
}

TEST_F(CommandLine, HeadlessRunsRepeatForASeed) {
    // Ten seconds of autopiloted riding on Bullet, then every object's place.
    std::string args =
        "--headless --seed 7 --scene city --autoplay " + Data() + " " + Script("frames 600\ndump scene\n");
    Outcome a = RunGame(args);
    Outcome b = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    auto json = [](const std::string& s) {
        size_t start = s.find("{\"objects\"");
        return start == std::string::npos ? std::string() : s.substr(start, s.find('\n', start) - start);
    };
    EXPECT_NE(json(a.output).find("\"name\":\"Bike_Town\""), std::string::npos);
    EXPECT_EQ(json(a.output), json(b.output));
}

TEST_F(CommandLine, AutoplayRidesTheCityAndSummarisesTheRideInOneJsonLine) {
    Outcome o = RunGame("--headless --scene city --autoplay --seconds 20 " + Data());
    ASSERT_EQ(o.exitCode, 0) << o.output;
    for (const char* key :
         {"\"environment\":\"city\"", "\"mode\":\"one-way\"",
          "\"score\":", "\"distance_km\":", "\"top_speed_kmh\":", "\"seconds\":", "\"ended\":\"seconds\""})
        EXPECT_NE(o.output.find(key), std::string::npos) << key << "\n" << o.output;
}

TEST_F(CommandLine, AutoplayedTimeAttackEndsWhenTheClockRunsOutAndSavesTheScore) {
    Outcome o = RunGame("--headless --scene desert --autoplay --seconds 200 " + Data() + " " +
                        Script("set-pref SelectedModeIndex int 2\nload-scene desert\nwait 120\n"));
    // The script's wait outlasts the ride: the run ends when the ride has been saved.
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("\"mode\":\"time-attack\""), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("\"ended\":\"time-up\""), std::string::npos) << o.output;
    Outcome check =
        RunGame("--headless " + Data() + " " +
                Script("expect-pref bestScoreTimeAttack > 0\nexpect-pref TotalPlayedCount == 1\n"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

} // namespace
