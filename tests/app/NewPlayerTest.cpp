// A new player's first evening, played through the real executable (headless) and its script
// language: from a fresh data folder through the start scene into the garage, a first ride on
// the free bike, a second bike bought and painted, time attack and the city unlocked, a timed
// loading screen, a second ride, its results and back to the garage. A second run of the game
// finds everything again.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the executable as a child process with a script file, collects its printed text and exit
// code, and picks the preference dumps out of that text. The script's own expect lines check each
// screen as it comes up, while the C++ side compares coins and scores between dumps, which a fixed
// script cannot do because the first ride's earnings are not known beforehand. Both runs in the
// test share one data folder, and the second script is built from numbers read out of the first
// run's last dump, so the order of the two runs matters.
struct Played {
    // Stays -1 when the process could not be started or did not exit normally, so neither case can
    // pass for a clean exit of 0.
    int exitCode = -1;
    std::string output;
    std::vector<json> dumps; // every `dump prefs`, in order: key -> {"type", "value"}
};

// The day's first screens, the first ride, then everything the coins buy.
const char* const FirstEvening =
    R"(# the start scene asks for ad consent, then hands over to the garage, which asks for the policy
expect-active ConsentCanvas/ConsentPanel true
click ConsentCanvas/ConsentPanel/Card/NoButton
expect-pref IsConsentSetted == 1
expect-pref ConsentValue == 0
wait 1
expect-active GarageHandler true
expect-active GarageCanvas/PolicyPanel true
click GarageCanvas/PolicyPanel/Card/AcceptButton
expect-pref PrivacyPolicy == 1
expect-pref Currency absent

# a first ride on the free bike, one way in the desert, behind a loading screen of 5 s
click GarageCanvas/MainMenu/Card/PlayButton
click GarageCanvas/VehicleMenu/SelectButton
click GarageCanvas/ModeMenu/OneWayButton
click GarageCanvas/EnvironmentMenu/DesertButton
expect-active GarageCanvas/LoadingScreen true
wait 4.8
expect-active GarageHandler true
wait 1.2
expect-value * KQ_GamePlayHandler mode == OneWay
hold W 25
call * KQ_PlayerHandler OnGameOver 0
wait 6
expect-active GameoverCanvas/Results true
click GameoverCanvas/Results/Card/GarageButton
wait 1
expect-active GarageHandler true
expect-pref Currency > 0
dump prefs

# a daily reward tops the purse up; the second bike, bought and painted red
call * Data_Container DailyRewardCallBack 0 26000
click GarageCanvas/MainMenu/Card/PlayButton
click GarageCanvas/VehicleMenu/NextButton
expect-value * KQ_MainMenuHandler carIndex == 1
click GarageCanvas/VehicleMenu/BuyButton
expect-pref Bike_TrailOwned == 1
dump prefs
click GarageCanvas/VehicleMenu/modCarPanel/PaintTab
click GarageCanvas/VehicleMenu/modCarPanel/colorClass/RedPaint
expect-pref Bike_TrailOwnedColorRed == 1
click GarageCanvas/VehicleMenu/modCarPanel/colorClass/RedPaint
frames 2
expect-value GarageRoom/Carousel/Bike_Trail KQ_ModApplier bodyColor == 1,0,0,1
dump prefs
click GarageCanvas/VehicleMenu/SelectButton
expect-pref SelectedPlayerCarIndex == 1

# time attack and the city, 10000 coins each
click GarageCanvas/ModeMenu/TimeAttackButton/Lock/UnlockButton
expect-pref TimeAttack == 1
click GarageCanvas/ModeMenu/TimeAttackButton
expect-pref SelectedModeIndex == 2
click GarageCanvas/EnvironmentMenu/CityButton/Lock/UnlockButton
expect-pref CityImage == 1
dump prefs

# the ride: the red bike in the city against the clock
click GarageCanvas/EnvironmentMenu/CityButton
expect-active GarageCanvas/LoadingScreen true
wait 4.8
expect-active GarageHandler true
wait 1.2
expect-value * KQ_GamePlayHandler mode == TimeAttack
expect-value Bike_Trail KQ_ModApplier bodyColor == 1,0,0,1
hold W 30
call * KQ_PlayerHandler OnGameOver 0
wait 6
expect-active GameoverCanvas/Results true
click GameoverCanvas/Results/Card/GarageButton
wait 1
expect-active GarageHandler true
dump prefs
)";

// A missing key gives -1, which fails the greater-than-zero checks below just as a zero would. A
// key whose value is not a number makes get throw, so string preferences have to be read directly.
int Value(const json& dump, const std::string& key) {
    auto it = dump.find(key);
    return it == dump.end() ? -1 : it->at("value").get<int>();
}

// The process id in the folder name keeps test processes running at the same time apart. The
// folder lives as long as the fixture, so files written by one Play call are still there for the
// next one in the same test.
struct NewPlayer : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("pr-new-player-" + std::to_string(::getpid()));
    NewPlayer() { fs::create_directories(dir); }
    ~NewPlayer() override { fs::remove_all(dir); }

    Played Play(const std::string& script) {
        fs::path file = dir / "evening.script";
        // The temporary stream is closed at the end of this statement, so the whole script is on
        // disk before the child process opens it. A second call overwrites the first script.
        std::ofstream(file) << script;
        Played run;
        // The quotes keep paths with spaces in one piece. Error output is merged into the same
        // pipe, so it shows up in the assertion messages.
        std::string cmd = std::string(PR_BINARY_DIR) + "/pedal-rush --headless --data-dir '" +
                          (dir / "data").string() + "' --script '" + file.string() + "' 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 4096> buf{};
        size_t n;
        // Reads until the child closes its end. Draining the pipe before pclose matters, since a
        // child blocked on a full pipe would never exit.
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
            run.output.append(buf.data(), n);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        size_t at = 0;
        while (at < run.output.size()) {
            size_t end = run.output.find('\n', at);
            // A last line without a newline still counts: it ends at the end of the text, and the
            // step past it then stops the loop.
            if (end == std::string::npos) end = run.output.size();
            std::string line = run.output.substr(at, end - at);
            // Only lines that begin an object and mention a type are taken for dumps; other output
            // is skipped. Parsing does not throw, so a broken line is stored as a discarded value
            // and still adds to the number of dumps.
            if (line.rfind("{\"", 0) == 0 && line.find("\"type\"") != std::string::npos)
                run.dumps.push_back(json::parse(line, nullptr, false));
            at = end + 1;
        }
        return run;
    }
};

TEST_F(NewPlayer, FromAFreshStartThroughTwoRidesAndTheGarageAndBackTheNextDay) {
    Played first = Play(FirstEvening);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Must stop the test on a mismatch, because the next lines take references to elements 0 to 4.
    // The five are taken after the first ride, the bike purchase, the painting, the two unlocks
    // and the second ride.
    ASSERT_EQ(first.dumps.size(), 5u) << first.output;
    const json &ridden = first.dumps[0], &bought = first.dumps[1], &painted = first.dumps[2],
               &unlocked = first.dumps[3], &last = first.dumps[4];

    // The first ride's coins and score; then every purchase takes exactly its price.
    const int earned = Value(ridden, "Currency");
    EXPECT_GT(earned, 0);
    const int best = Value(ridden, "HighScore");
    EXPECT_GT(best, 0);
    // With 120 coins earned, for example, the reward makes 26120 and the bike leaves 21120.
    EXPECT_EQ(Value(bought, "Currency"), earned + 26000 - 5000);
    // The script clicks the red paint twice but 750 is taken once: 21120 becomes 20370.
    EXPECT_EQ(Value(painted, "Currency"), earned + 26000 - 5000 - 750);
    EXPECT_EQ(painted["Bike_TrailBodyColor"]["value"], "AAAAgD8AAAAAAAAAAAAAgD8="); // red
    // Two unlocks at 10000 each bring 20370 down to 370. The reward covers all the prices with 250
    // to spare, so the purchases do not depend on how well the first ride went.
    EXPECT_EQ(Value(unlocked, "Currency"), earned + 26000 - 5000 - 750 - 20000);
    // The second ride pays on top; the best score is the better of the two rides.
    const int balance = Value(last, "Currency");
    // Equality is allowed, so a second ride that adds no coins passes.
    EXPECT_GE(balance, Value(unlocked, "Currency"));
    const int timeAttack = Value(last, "bestScoreTimeAttack");
    EXPECT_GT(timeAttack, 0);
    // With 300 from the first ride, a time attack score of 450 raises the high score to 450, while
    // one of 200 leaves it at 300.
    EXPECT_EQ(Value(last, "HighScore"), std::max(best, timeAttack));

    // The next day: the game finds it all again.
    const std::string nextDay = R"(wait 1
expect-active GarageHandler true
expect-active GarageCanvas/PolicyPanel false
expect-pref Currency == )" + std::to_string(balance) +
                                R"(
expect-pref HighScore == )" + std::to_string(Value(last, "HighScore")) +
                                R"(
expect-pref Bike_TrailOwned == 1
expect-pref Bike_TrailOwnedColorRed == 1
expect-pref TimeAttack == 1
expect-pref CityImage == 1
expect-value GarageCanvas/TopBar/Purse/Coins Text text == )" +
                                std::to_string(balance) + R"(
click GarageCanvas/MainMenu/Card/PlayButton
click GarageCanvas/VehicleMenu/NextButton
expect-active GarageCanvas/VehicleMenu/BuyButton false
expect-active GarageCanvas/VehicleMenu/SelectButton true
expect-value GarageRoom/Carousel/Bike_Trail KQ_ModApplier bodyColor == 1,0,0,1
click GarageCanvas/VehicleMenu/SelectButton
expect-active GarageCanvas/ModeMenu/TimeAttackButton/Lock false
click GarageCanvas/ModeMenu/TimeAttackButton
expect-active GarageCanvas/EnvironmentMenu/CityButton/Lock false
)";
    Played second = Play(nextDay);
    // The second script takes no dump; its expect lines hold the checks, and the exit code is all
    // that is examined here.
    EXPECT_EQ(second.exitCode, 0) << second.output;
}

} // namespace
