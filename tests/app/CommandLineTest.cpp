// Runs the pedal-rush executable the way a player or CI would and checks what it says.

#include "app/ChildProcess.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the command could not be started or did not exit by itself.
struct Outcome {
    int exitCode = -1;
    std::string output; // standard output and error together
};

std::string Exe() {
    return std::string(PR_BINARY_DIR) + "/pedal-rush";
}

// The arguments go through the shell as one string, so a caller has to quote whatever holds
// spaces. Output is read to its end before pclose, which then only has to collect the exit status.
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

// The process id and the test's name make the folder, so tests that run side by side share no
// saved data. It is removed with the fixture, after the test's last run.
struct CommandLine : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("pr-cli-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CommandLine() { fs::create_directories(dir); }
    ~CommandLine() override { fs::remove_all(dir); }
    // The same folder for all runs of one test, which lets a later run read what an earlier one
    // saved.
    std::string Data() { return "--data-dir " + (dir / "data").string(); }
    // There is one script file per test, and a second call overwrites it. A run has to finish with
    // its script before the next is written. The file's name appears in the error messages that
    // the tests look for, as in "run.script:2:".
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
    // The steps that read components, the steps the presentation adds and the exit codes are
    // listed too.
    for (const char* line :
         {"expect-value OBJECT-PATH COMPONENT PROPERTY OP VALUE", "dump component OBJECT-PATH COMPONENT",
          "click OBJECT-PATH", "key down|up|tap KEY", "hold KEY SECONDS", "screenshot FILE",
          "simulated when headless", "Exit codes:", "143"})
        EXPECT_NE(help.output.find(line), std::string::npos) << line;
    Outcome version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("pedal-rush "), std::string::npos);
}

TEST_F(CommandLine, BadInputGetsOneClearMessageAndExitCodeTwo) {
    // A plain file where a folder is needed: no directory can be created below it.
    fs::path file = dir / "plain-file";
    std::ofstream(file) << "x";
    struct Case {
        std::string args;
        std::string says;
    };
    // The whole list is built before the first run. As Script writes a single file, just one case
    // here can use it. The single quotes in the last case are for the shell, so that the address
    // with a space arrives as one argument.
    for (const Case& c :
         {Case{"--no-such-flag", "--no-such-flag"}, Case{"--headless --frames lots", "frames"},
          Case{"--headless --dt 5", "dt"}, Case{"--headless --scene Moon " + Data(), "no scene named 'Moon'"},
          Case{"--headless --data-dir " + (file / "sub").string(), "cannot create the data directory"},
          Case{"--headless --script " + (dir / "missing.script").string() + " " + Data(),
               "cannot read the script file"},
          Case{"--headless " + Data() + " " + Script("frames 1\nfly away\n"), "unknown step 'fly'"},
          Case{"--headless " + Data() + " --script " + dir.string(), "it is a folder"},
          Case{"--headless " + Data() + " --script /dev/zero", "it is not a regular file"},
          Case{"--headless --screenshot " + (dir / "shot.png").string() + " " + Data(),
               "cannot be used with --headless"},
          Case{"--screenshot " + (dir / "nowhere" / "shot.png").string() + " " + Data(),
               "there is no folder"},
          Case{"--headless --content-address ftp://127.0.0.1/ " + Data(),
               "--content-address: must be an http"},
          Case{"--headless --content-address http:///x " + Data(), "--content-address: must be an http"},
          Case{"--headless --content-address 'http://a b/' " + Data(), "without spaces"}}) {
        Outcome o = RunGame(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
    }
    // Offline, or with nothing serving at the content address, the game starts and runs as usual.
    for (const char* args : {"--offline", "--content-address HTTP://127.0.0.1:1"}) {
        // The scheme in capitals is accepted here, while the ftp one above is refused. The failed
        // connection must not change the exit code either.
        Outcome o = RunGame(std::string("--headless --frames 3 ") + args + " " + Data());
        EXPECT_EQ(o.exitCode, 0) << args << "\n" << o.output;
    }
}

TEST_F(CommandLine, NumbersItCannotRunAreRefusedInOneReadableLine) {
    struct Case {
        const char* args;
        const char* says;
    };
    // The cases sit on or just past the limits where they can: 4294967296 is one more than the
    // largest seed, 4294967295. The frame count of twenty nines does not fit in 64 bits, so it
    // must be caught as an overflow and not wrap round to some valid number.
    for (Case c :
         {Case{"--dt nan", "--dt: must be a number from 0.0001 to 1 (seconds per frame), got nan"},
          Case{"--dt inf", "got inf"}, Case{"--dt 0", "got 0"}, Case{"--dt 5", "got 5"},
          Case{"--seconds nan", "--seconds: must be a finite number of 0 or more, got nan"},
          Case{"--seconds -inf", "got -inf"}, Case{"--seconds -1", "got -1"},
          Case{"--frames 99999999999999999999", "--frames: must be a whole number from 0 to 1000000000000"},
          Case{"--frames -5", "got -5"}, Case{"--frames 2.5", "got 2.5"},
          Case{"--seed -1", "--seed: must be a whole number from 0 to 4294967295, got -1"},
          Case{"--seed 4294967296", "got 4294967296"}}) {
        Outcome o = RunGame(std::string("--headless ") + c.args + " " + Data());
        EXPECT_EQ(o.exitCode, 2) << c.args << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << c.args << "\n" << o.output;
        // Exactly one newline means that the message stands alone, with no help text or further
        // errors after it.
        EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << c.args << "\n" << o.output;
        EXPECT_LT(o.output.size(), 200u) << "short enough to read: " << o.output;
    }
    // The bounds themselves are fine.
    Outcome edges =
        RunGame("--headless --dt 1 --frames 1000000000000 --seconds 3 --seed 4294967295 " + Data());
    // This run finishes only because the shorter limit wins: at 1 s per frame, 3 seconds are over
    // after about three frames, long before the 1000000000000 allowed.
    EXPECT_EQ(edges.exitCode, 0) << edges.output;
}

TEST_F(CommandLine, AScriptThatFailsItsChecksRunsNoStepAtAll) {
    for (const char* bad :
         {"load-scene Moon", "key tap Banana", "hold Up soon", "wait nan", "call * Nobody Act",
          "expect-value * KQ_PlayerHandler livez == 3", "expect-value * KQ_GamePlayHandler mode == Fast"}) {
        Outcome o = RunGame("--headless " + Data() + " " +
                            Script(std::string("set-pref Before int 1\n") + bad + "\n"));
        EXPECT_EQ(o.exitCode, 2) << bad << "\n" << o.output;
        // The message has to give the file, the line number and the step as it was written.
        EXPECT_NE(o.output.find("run.script:2: " + std::string(bad)), std::string::npos) << o.output;
    }
    auto opened = PreferenceStore::Open(dir / "data");
    ASSERT_TRUE(opened.Ok()) << opened.error;
    EXPECT_FALSE(opened.store->HasKey("Before")) << "a step ran before the bad line was found";
}

TEST_F(CommandLine, StaticOperationsAreCalledWithoutAnInstanceInARide) {
    Outcome o =
        RunGame("--headless --scene city " + Data() + " " + Script("call * AudioListener SetVolume 0.5\n"));
    // Exit code 0 covers both stages: the check of the script before the first step, which would
    // end with 2, and the call itself.
    EXPECT_EQ(o.exitCode, 0) << o.output;
}

TEST_F(CommandLine, WithoutADisplayTheGameRunsHeadless) {
    // SDL's off-screen and dummy drivers open a "window" nobody sees: that is no display either.
    for (const char* env : {"", "SDL_VIDEODRIVER=offscreen", "SDL_VIDEODRIVER=dummy"}) {
        // The three variables are removed first, so a display of the machine running the test does
        // not count. The driver setting, if there is one, is put back after that, and the game
        // gets no --headless: it has to find out by itself.
        std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + env + " " +
                          Exe() + " --frames 5 " + Data() + " 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), pipe))
            output.append(buf.data(), n);
        int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << env << "\n" << output;
        EXPECT_NE(output.find("no display"), std::string::npos) << env << "\n" << output;
        EXPECT_NE(output.find("drawing headless"), std::string::npos) << env << "\n" << output;
        // With the off-screen and dummy drivers, opening a window would succeed, so a run that
        // merely exits with 0 proves nothing. The log must not speak of a window at all.
        EXPECT_EQ(output.find("render: window"), std::string::npos) << env << "\n" << output;
    }
}

TEST_F(CommandLine, SignalsEndTheRunWithTheirOwnCodesAndKeepWhatWasSaved) {
    struct Case {
        int signal;
        int exitCode;
    };
    // The codes are 128 plus the signal's number: 128 + 2 = 130 for SIGINT and 128 + 15 = 143 for
    // SIGTERM.
    for (Case c : {Case{SIGINT, 130}, Case{SIGTERM, 143}}) {
        // The expectation at the end is still pending when the signal comes.
        fs::path script = dir / "pending.script";
        // The value saved is the signal's number, so the second round cannot pass on what the
        // first one left. The dump tells the test that the save step is done, and the long wait
        // keeps the game running until the signal. The last line would fail if it were reached,
        // which would give exit code 1.
        std::ofstream(script) << "set-pref Before int " << c.signal
                              << "\ndump prefs\nwait 1e9\nexpect-pref Before == 0\n";
        // Started directly and not through RunGame, because the signal must come while the game
        // runs and must go to the game and not to a shell.
        ChildProcess game(
            {Exe(), "--headless", "--data-dir", (dir / "data").string(), "--script", script.string()});
        ASSERT_TRUE(game.Started());
        // Without this wait the signal could arrive before the preference is set.
        ASSERT_TRUE(game.WaitForOutput("\"Before\"")) << game.Output();
        game.Signal(c.signal);
        EXPECT_EQ(game.Wait(), c.exitCode) << game.Output();
        // The file is opened only after the game has ended, so it shows what the game left on
        // disk.
        auto opened = PreferenceStore::Open(dir / "data");
        ASSERT_TRUE(opened.Ok()) << opened.error;
        EXPECT_EQ(opened.store->GetInt("Before"), c.signal);
    }
}

TEST_F(CommandLine, TheAdSettingsComeFromThePlayersSettingsFileAndABadOneIsNamed) {
    // The folders have to exist beforehand, as opening a file for writing does not create them.
    fs::create_directories(dir / "config" / "pedal-rush");
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    struct Case {
        const char* text;
        const char* log; // in the error log, or empty
        const char* unit;
    };
    const Case cases[] = {
        {"[ads]\nrewarded_ad_unit_id = \"my-video\"\n", "", "my-video"},
        // A bad value or file keeps what the game's own settings file (next to the executable
        // in a build tree) says.
        {"[ads]\nrewarded_ad_unit_id = 5\n", "ads.rewarded_ad_unit_id is not a text", "pedal-rush-rewarded"},
        {"[ads\nnot settings", "is not a settings file", "pedal-rush-rewarded"},
    };
    // The settings file is overwritten for each case, and the game inherits XDG_CONFIG_HOME from
    // this process. The unit id is tested inside the game by the script, so a wrong one shows up
    // as exit code 1.
    for (const Case& c : cases) {
        std::ofstream(dir / "config" / "pedal-rush" / "settings.toml") << c.text;
        Outcome o =
            RunGame("--headless --offline " + Data() + " " +
                    Script(std::string("expect-value Ads ApplovinAdsController RewardedAdUnitId == ") +
                           c.unit + "\n"));
        EXPECT_EQ(o.exitCode, 0) << c.text << o.output;
        // The good file has no message to look for, hence the empty text.
        if (*c.log) {
            EXPECT_NE(o.output.find(c.log), std::string::npos) << o.output;
        }
    }
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(CommandLine, ScriptsDriveTheGameAndAFailedExpectationNamesItsLine) {
    // The balance is set to 10 and 5 are added, so 15 is expected, and it is also what the second
    // run finds in the same data folder.
    Outcome ok = RunGame("--headless " + Data() + " " +
                         Script("frames 2\nexpect-active Data_Container true\nset-pref Currency int 10\n"
                                "call * Data_Container CoinsAddition 5\nexpect-pref Currency == 15\n"));
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    Outcome bad = RunGame("--headless " + Data() + " " + Script("# check\nexpect-pref Currency == 99\n"));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("run.script:2: expect-pref Currency == 99"), std::string::npos) << bad.output;
    EXPECT_NE(bad.output.find("'Currency' is 15"), std::string::npos) << bad.output; // saved by the first run
}

TEST_F(CommandLine, AScriptReadsTheRideFromTheComponentsProperties) {
    const std::string ride = "load-scene city\nwait 6\n" // past the 4 s countdown
                             "expect-value * KQ_PlayerHandler lives == 3\n"
                             "expect-value * KQ_GamePlayHandler gameStarted == true\n"
                             "expect-value * KQ_GamePlayHandler mode == OneWay\n"
                             "expect-value * KQ_PlayerHandler distance > 0\n"
                             "expect-value * VehicleController canControl == true\n"
                             "dump component * KQ_PlayerHandler\n";
    Outcome o = RunGame("--headless " + Data() + " " + Script(ride));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    size_t line = o.output.find("{\"object\":\"Bike_Town\",\"component\":\"KQ_PlayerHandler\"");
    ASSERT_NE(line, std::string::npos) << o.output;
    // Only the rest of this one line is kept, so that the keys below are found in this component's
    // dump and not elsewhere in the output.
    std::string dump = o.output.substr(line, o.output.find('\n', line) - line);
    for (const char* key : {"\"lives\":3", "\"gameStarted\":true", "\"gameOver\":false", "\"nearMisses\":0"})
        EXPECT_NE(dump.find(key), std::string::npos) << key << "\n" << dump;
    Outcome bad =
        RunGame("--headless " + Data() + " " + Script(ride + "expect-value * KQ_PlayerHandler lives < 3\n"));
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("run.script:9: expect-value * KQ_PlayerHandler lives < 3"), std::string::npos)
        << bad.output;
    // The message has to show the actual value beside the expected one. The first run proved that
    // lives is 3 here, so "< 3" is sure to fail.
    EXPECT_NE(bad.output.find("'KQ_PlayerHandler.lives' is 3, expected < 3"), std::string::npos)
        << bad.output;
}

TEST_F(CommandLine, StartSceneLeadsToTheGarageAndKeepsTheDataContainer) {
    // The test's data folder is new, so the consent question is up and its button can be clicked.
    // The dump comes last and lists the objects that exist in the garage: the start screen must be
    // missing there, while the data container has to be active still.
    Outcome o = RunGame(
        "--headless " + Data() + " " +
        Script("click ConsentCanvas/ConsentPanel/Card/YesButton\nwait 0.5\nexpect-active GarageHandler true\n"
               "expect-active Data_Container true\ndump scene\n"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("{\"objects\""), std::string::npos);
    EXPECT_EQ(o.output.find("\"name\":\"StartScreen\""), std::string::npos) << "the start scene is gone";
}

// The reminders of a launch stay in the saved data after it; the next launch replaces them.
TEST_F(CommandLine, NotificationsListsWhatTheLastLaunchScheduled) {
    // Before the first launch nothing is scheduled, which is an empty list and not an error.
    Outcome none = RunGame("--notifications " + Data());
    EXPECT_EQ(none.exitCode, 0) << none.output;
    EXPECT_EQ(none.output, "");
    // Two launches, because reminders that piled up would then give eight lines instead of four.
    for (int launch = 0; launch < 2; ++launch)
        ASSERT_EQ(RunGame("--headless --frames 3 " + Data()).exitCode, 0);
    Outcome list = RunGame("--notifications " + Data());
    EXPECT_EQ(list.exitCode, 0) << list.output;
    std::vector<std::string> lines;
    // Each line is taken up to its newline. Text after the last newline would be left out, and the
    // count below would then be short.
    for (size_t at = 0, end; (end = list.output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(list.output.substr(at, end - at));
    const char* expected[] = {"2\t", "3\t", "4\t", "5\t"};
    ASSERT_EQ(lines.size(), 4u) << list.output;
    for (size_t i = 0; i < 4; ++i) {
        // rfind from position 0 can match only at the start, so this tests that the line begins
        // with the number and a tab.
        EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find("Z\treminder_channel1\tWe miss you!\tYou've been away for "),
                  std::string::npos)
            << lines[i];
    }
}

// The checkpoint flavour from the garage's button: the intro, its menu's first run, and the
// three choice screens, a locked drive type bought with the starting coins, to the level.
TEST_F(CommandLine, TheGarageLeadsThroughTheIntroAndTheBikeMenuToALevel) {
    // The waits follow the intro: its shot is 1 after one second, and 30 more are enough to reach
    // the menu. Next moves from drive type 0 to the locked type 1, whose price takes the whole
    // balance from 500 to 0. Select is accepted only after that, and the saved choice becomes 1.
    // The steps depend on each other, so their order matters.
    Outcome o = RunGame("--headless " + Data() + " " +
                        Script("load-scene Garage\n"
                               "click GarageCanvas/MainMenu/CheckpointRideButton\n"
                               "wait 1\n"
                               "expect-value * CutSceneController shot == 1\n"
                               "wait 30\n"
                               "expect-pref Coins == 500\n"
                               "expect-pref FirstRun == 3\n"
                               "click MenuCanvas/MainPanel/Card/PlayButton\n"
                               "expect-active MenuCanvas/MainPanel false\n"
                               "click MenuCanvas/LevelScreen/Card/Select\n"
                               "expect-pref SelectedLevel == 0\n"
                               "click MenuCanvas/DriveTypeScreen/Card/Next\n"
                               "click MenuCanvas/DriveTypeScreen/Card/Unlock\n"
                               "expect-pref Coins == 0\n"
                               "click MenuCanvas/DriveTypeScreen/Card/Select\n"
                               "expect-pref SelectedDriveType == 1\n"
                               "click MenuCanvas/BikeScreen/Card/Select\n"
                               "frames 2\n"
                               "expect-pref SelectedBike == 0\n"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("scene 'MainMenu' loaded"), std::string::npos) << o.output;
}

TEST_F(CommandLine, HeadlessRunsRepeatForASeed) {
    // Ten seconds of autopiloted riding on Bullet, then every object's place.
    std::string args =
        "--headless --seed 7 --scene city --autoplay " + Data() + " " + Script("frames 600\ndump scene\n");
    // Both runs use the same data folder, so the second starts from what the first one saved, and
    // that must not change the ride either.
    Outcome a = RunGame(args);
    Outcome b = RunGame(args);
    ASSERT_EQ(a.exitCode, 0) << a.output;
    // Cuts the dump's single line out of the output, since the log lines around it need not be
    // equal. Without a dump the result is empty.
    auto json = [](const std::string& s) {
        size_t start = s.find("{\"objects\"");
        return start == std::string::npos ? std::string() : s.substr(start, s.find('\n', start) - start);
    };
    // This has to be tested too: two runs without a dump would give two empty texts, and these
    // would compare equal.
    EXPECT_NE(json(a.output).find("\"name\":\"Bike_Town\""), std::string::npos);
    EXPECT_EQ(json(a.output), json(b.output));
}

TEST_F(CommandLine, AutoplayRidesTheCityAndSummarisesTheRideInOneJsonLine) {
    Outcome o = RunGame("--headless --scene city --autoplay --seconds 20 " + Data());
    ASSERT_EQ(o.exitCode, 0) << o.output;
    // Only the keys are looked for where the ride decides the value. The environment, the mode and
    // the reason for ending are fixed by the options: 20 seconds without a script, so the time
    // limit ends the run.
    for (const char* key : {"\"environment\":\"city\"", "\"mode\":\"one-way\"", "\"score\":",
                            "\"distance_km\":", "\"top_speed_kmh\":", "\"seconds\":", "\"ended\":\"seconds\"",
                            "\"near_misses\":", "\"coins\":", "\"crashes\":", "\"lives_left\":"})
        EXPECT_NE(o.output.find(key), std::string::npos) << key << "\n" << o.output;
}

TEST_F(CommandLine, AutoplayedTimeAttackEndsWhenTheClockRunsOutAndSavesTheScore) {
    // The scene from the options is loaded before the script can choose a mode. The script
    // therefore sets mode index 2 and loads the same scene again, and the ride that follows is the
    // time attack.
    Outcome o = RunGame("--headless --scene desert --autoplay --seconds 200 " + Data() + " " +
                        Script("set-pref SelectedModeIndex int 2\nload-scene desert\nwait 120\n"));
    // The script's wait outlasts the ride: the run ends when the ride has been saved.
    EXPECT_EQ(o.exitCode, 0) << o.output;
    EXPECT_NE(o.output.find("\"mode\":\"time-attack\""), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("\"ended\":\"time-up\""), std::string::npos) << o.output;
    // A new launch reads the saved results. One played ride is expected, so the one cut short by
    // load-scene must not count.
    Outcome check =
        RunGame("--headless " + Data() + " " +
                Script("expect-pref bestScoreTimeAttack > 0\nexpect-pref TotalPlayedCount == 1\n"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(CommandLine, AutoplayRidesTheCheckpointLevelAndAScriptReadsItsManager) {
    // The countdown without a rider lasts about 30 s, as the next test shows. After 20 s some 10
    // would be left even if no time were gained, so the bound of 9 leaves a little room.
    const std::string ride = "wait 20\n"
                             "expect-value * GameManager totalScore > 0\n"
                             "expect-value * GameManager deaths == 0\n"
                             "expect-value * GameManager checkpointTime > 9\n"
                             "expect-value * GameManager ended == false\n"
                             "expect-value * BikeDrive speed > 40\n";
    Outcome o = RunGame("--headless --scene Level1 --autoplay " + Data() + " " + Script(ride));
    ASSERT_EQ(o.exitCode, 0) << o.output;
    // The run has no time limit of its own: it ends with the script's last step, and the summary
    // has to name that as the reason.
    for (const char* key : {"\"ride\":\"checkpoint\"", "\"level\":\"Level1\"", "\"score\":", "\"deaths\":0",
                            "\"countdown\":", "\"ended\":\"script\""})
        EXPECT_NE(o.output.find(key), std::string::npos) << key << "\n" << o.output;
    // The score is the flavour's own balance, saved as it grows.
    Outcome check = RunGame("--headless " + Data() + " " + Script("expect-pref Coins > 0\n"));
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(CommandLine, ACheckpointRideWithoutARiderEndsWhenTheCountdownRunsOut) {
    // Without --autoplay nobody steers or gains time. The two checks, at 29.5 s and at 30.5 s,
    // enclose the moment when the countdown of 30 s runs out, so the ride must end neither early
    // nor late.
    Outcome o =
        RunGame("--headless --scene Level1 " + Data() + " " +
                Script("wait 29.5\nexpect-value * GameManager ended == false\nwait 1\n"
                       "expect-value * GameManager ended == true\n"
                       "expect-value * GameManager checkpointTime == 0\nexpect-active FinishCanvas true\n"));
    EXPECT_EQ(o.exitCode, 0) << o.output;
    // The ride's start and its failure went to the analytics kept on this device.
    std::ifstream events(dir / "data" / "analytics-events.jsonl");
    // The extra parentheses round the first argument are needed: without them this line would
    // declare a function instead of reading the file.
    std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
    // Status 1 is the start and status 3 the failure. The quote after "ModeNo" is left open on
    // purpose, so whatever follows in the name is accepted.
    EXPECT_NE(all.find("\"status\":1,\"progression01\":\"ModeNo"), std::string::npos) << all;
    EXPECT_NE(all.find("\"status\":3,"), std::string::npos) << all;
}

} // namespace
