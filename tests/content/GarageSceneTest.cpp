// The real "Garage" scene driven through its buttons the way a player (or a tester's script)
// drives it, and opened over saved data an older version or a damaged store left behind.

#include "app/Presentation.h"
#include "content/Content.h"
#include "core/PrefKeys.h"
#include "garage/KQ_MainMenuHandler.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Two kinds of tests share this fixture. Some hand Run a text script, which clicks, taps keys and
// checks objects and preferences while the engine is stepped between the runner's advances. The
// others load the scene themselves and work on the UiSystem, the menu handler and the store from
// C++. All of them use an in-memory store that starts empty, so whatever a scene should find, such
// as an accepted policy or a balance, has to be saved before it is loaded. The store is made
// current for the fixture's lifetime and unset before the engine goes down.
struct GarageScene : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    std::ostringstream out;

    GarageScene() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~GarageScene() override { PreferenceStore::SetCurrent(nullptr); }

    // Runs a script to its end; the failed step and why, or empty.
    std::string Run(const std::string& text) {
        ScriptRunner runner{engine, *prefs, out};
        RegisterPresentationSteps(runner); // click and key
        if (!runner.LoadText(text, "garage")) return runner.Error();
        // The limit of 20000 frames is about 333 seconds of game time, enough for the scripts'
        // waits and scene loads while still ending one that never finishes.
        for (int i = 0; i < 20000; ++i) {
            if (runner.Advance() != ScriptRunner::Status::Running) break;
            engine.Step(1.f / 60);
        }
        // Anything but Done counts as not finished, and the runner's error text is handed back for
        // the caller to compare with an empty string.
        return runner.GetStatus() == ScriptRunner::Status::Done ? std::string() : runner.Error();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
};

// Each step depends on the coins left by the one before: 20000 less 5000 for the second bike is
// 15000, and less 10000 for the two-way mode is 5000. That is too little for the island, so its
// key must stay absent and its lock shown. The choices are saved as indices along the way, and the
// last wait gives the desert time to load and start in the chosen mode.
TEST_F(GarageScene, APlayerBuysUnlocksChoosesAndRidesFromTheRealButtons) {
    const std::string failure = Run(R"(
load-scene Garage
# a first launch asks for the privacy policy first
expect-active GarageCanvas/PolicyPanel true
key tap Escape
frames 1
expect-active GarageCanvas/PolicyPanel true
expect-active GarageCanvas/QuitPanel false
# the focus stays on the question: the menu behind it is out of reach
key tap Up
key tap Left
frames 1
expect-value GarageCanvas/PolicyPanel/Card/AcceptButton FocusOutline shown == true
click GarageCanvas/PolicyPanel/Card/AcceptButton
expect-active GarageCanvas/PolicyPanel false
expect-pref PrivacyPolicy == 1
set-pref Currency int 20000
frames 1
expect-value GarageCanvas/TopBar/Purse/Coins Text text == 20000
expect-active CityBackdrop true
expect-active GarageRoom false

# the keys reach the menu, and the focus shows
key tap Down
frames 1
expect-value GarageCanvas/MainMenu/Card/ShopButton FocusOutline shown == true
expect-value GarageCanvas/MainMenu/Card/PlayButton FocusOutline shown == false
key tap Up
key tap Enter
frames 1
expect-active GarageCanvas/VehicleMenu true
expect-active GarageCanvas/MainMenu false
expect-active GarageRoom true
expect-active CityBackdrop false
expect-value GarageCanvas/VehicleMenu/NextButton FocusOutline shown == true

# the first bike is free: owned on sight, ready to select
expect-value * KQ_MainMenuHandler currentCar == Bike_Town
expect-pref Bike_TownOwned == 1
expect-active GarageCanvas/VehicleMenu/SelectButton true
expect-active GarageCanvas/VehicleMenu/BuyButton false
expect-active GarageCanvas/VehicleMenu/PrevButton false

# the second is for sale
click GarageCanvas/VehicleMenu/NextButton
expect-value * KQ_MainMenuHandler carIndex == 1
frames 1
expect-value GarageCanvas/VehicleMenu/BikeName Text text == TRAIL
expect-active GarageRoom/Carousel/Bike_Trail true
expect-active GarageRoom/Carousel/Bike_Town false
expect-active GarageCanvas/VehicleMenu/BuyButton true
expect-value GarageCanvas/VehicleMenu/BuyButton/Price Text text == 5000
expect-active GarageCanvas/VehicleMenu/modCarPanel false
click GarageCanvas/VehicleMenu/BuyButton
expect-pref Currency == 15000
expect-pref Bike_TrailOwned == 1
expect-active GarageCanvas/VehicleMenu/BuyButton false
expect-active GarageCanvas/VehicleMenu/modCarPanel true
frames 1
expect-value GarageCanvas/TopBar/Purse/Coins Text text == 15000
click GarageCanvas/VehicleMenu/SelectButton
expect-pref SelectedPlayerCarIndex == 1

# two-way is locked until 10000 coins unlock it
expect-active GarageCanvas/ModeMenu true
expect-active GarageCanvas/ModeMenu/TwoWayButton/Lock true
click GarageCanvas/ModeMenu/TwoWayButton/Lock/UnlockButton
expect-pref Currency == 5000
expect-pref TwoWAY == 1
expect-active GarageCanvas/ModeMenu/TwoWayButton/Lock false
expect-active GarageCanvas/ModeMenu/TimeAttackButton/Lock true
click GarageCanvas/ModeMenu/TwoWayButton
expect-pref SelectedModeIndex == 1

# 5000 coins do not unlock the island
expect-active GarageCanvas/EnvironmentMenu true
click GarageCanvas/EnvironmentMenu/IslandButton/Lock/UnlockButton
expect-pref Currency == 5000
expect-pref island absent
expect-active GarageCanvas/EnvironmentMenu/IslandButton/Lock true

# the desert is open to all: the ride starts there
click GarageCanvas/EnvironmentMenu/DesertButton
expect-pref levelIndex == 4
expect-pref SelectedPlayerCarIndex == 1
expect-active GarageCanvas/LoadingScreen true
expect-value GarageCanvas/LoadingScreen SceneLoader sceneName_s == desert
wait 6
expect-value * KQ_GamePlayHandler mode == TwoWay
)");
    // An empty string means that the whole script ran. Otherwise the message holds the step that
    // failed and why.
    EXPECT_EQ(failure, "");
}

// The store slot starts at two of three videos, so a single completed one fills it. Asking for the
// video pays nothing, and the balance stays at 100. The reward callback then adds 500 to reach 600
// and sets the slot back to 0. The script enters through Start instead of Garage because the Ads
// object has to come along from there.
TEST_F(GarageScene, TheStartScenesAdsReachTheGarageAndTheShopsVideoStorePays) {
    const std::string failure = Run(R"(
set-pref Currency int 100
set-pref GetWatchVideo0 int 2
# consent was given at an earlier launch: the start scene goes straight on
set-pref IsConsentSetted int 1
set-pref ConsentValue int 1
load-scene Start
wait 2
expect-active Ads true
expect-value Ads ShowAdsController showRewardedAdsFlag == false
call * KQ_MainMenuHandler OpenShop
frames 1
expect-value GarageCanvas/ShopPanel/Card/WatchedVideos Text text == 2
expect-value GarageCanvas/ShopPanel/Card/VideosNeeded Text text == 3
expect-value GarageCanvas/ShopPanel/Card/StoreReward Text text == "500 Coins"
# the garage's button asks for reward id 0; a completed video counts in the store's slot
call * KQ_MainMenuHandler WatchVideoForCoins
expect-pref Currency == 100
call * Data_Container RewardedAdWatched
expect-pref Currency == 600
expect-pref GetWatchVideo0 == 0
expect-value GarageCanvas/ShopPanel/Card/WatchedVideos Text text == 0
)");
    EXPECT_EQ(failure, "");
}

// The third bike costs 15000, which is why the shop later shows 15000 of the 30000 coins. Stepping
// back to the main menu also resets the displayed bike to index 0, though index 2 was bought and
// selected. The last part relies on Escape being handled once per tap: the first leaves the
// vehicle menu, the second opens the quit question and the third closes it.
TEST_F(GarageScene, BackButtonsWalkTheMenusInReverse) {
    const std::string failure = Run(R"(
set-pref PrivacyPolicy int 1
set-pref Currency int 30000
load-scene Garage
expect-active GarageCanvas/PolicyPanel false
click GarageCanvas/MainMenu/Card/PlayButton
click GarageCanvas/VehicleMenu/NextButton
click GarageCanvas/VehicleMenu/NextButton
expect-value * KQ_MainMenuHandler carIndex == 2
click GarageCanvas/VehicleMenu/BuyButton
click GarageCanvas/VehicleMenu/SelectButton
click GarageCanvas/ModeMenu/BombButton
click GarageCanvas/EnvironmentMenu/BackButton
expect-active GarageCanvas/ModeMenu true
expect-active GarageCanvas/EnvironmentMenu false
click GarageCanvas/ModeMenu/BackButton
expect-active GarageCanvas/VehicleMenu true
expect-active GarageRoom true
click GarageCanvas/VehicleMenu/BackButton
expect-active GarageCanvas/MainMenu true
expect-active GarageCanvas/VehicleMenu false
expect-value * KQ_MainMenuHandler carIndex == 0
expect-active CityBackdrop true

# the corner links open the store and the policy page (a headless run only names them)
click GarageCanvas/MainMenu/MoreGamesButton
expect-log plain "open link: https://play.google.com/store/apps/developer?id="
click GarageCanvas/MainMenu/RateUsButton
expect-log plain "open link: market://details?id="
click GarageCanvas/MainMenu/PrivacyButton
expect-log plain "open link: https://"

# the panels open over the main menu and close again
click GarageCanvas/MainMenu/Card/SettingsButton
expect-active GarageCanvas/SettingsPanel true
click GarageCanvas/SettingsPanel/Card/QualityUp
expect-pref QualityLevel == 2
expect-value GarageCanvas/SettingsPanel/Card/QualityText Text text == High
# the desktop settings go to the run's PlayerSettings and are saved
call GarageCanvas/SettingsPanel SettingsControls SetMusicVolume 0.25
expect-pref Settings.MusicVolume == 0.25
expect-value * PlayerSettings musicVolume == 0.25
click GarageCanvas/SettingsPanel/Card/PauseOnFocusLoss
expect-pref Settings.PauseOnFocusLoss == 0
click GarageCanvas/SettingsPanel/Card/CloseButton
expect-active GarageCanvas/SettingsPanel false
click GarageCanvas/MainMenu/Card/ShopButton
expect-value GarageCanvas/ShopPanel/Card/Balance Text text == 15000
click GarageCanvas/ShopPanel/Card/WatchVideoButton
expect-pref Currency == 15000
click GarageCanvas/ShopPanel/Card/CloseButton
expect-active GarageCanvas/ShopPanel false
click GarageCanvas/MainMenu/Card/DailyRewardButton
expect-active GarageCanvas/MainMenu false
click GarageCanvas/DailyRewardPanel/Card/BackButton
expect-active GarageCanvas/MainMenu true
click GarageCanvas/MainMenu/Card/CreditsButton
click GarageCanvas/CreditsPanel/Card/BackButton
expect-active GarageCanvas/MainMenu true
click GarageCanvas/MainMenu/Card/QuitButton
click GarageCanvas/QuitPanel/Card/NoButton
expect-active GarageCanvas/QuitPanel false
click GarageCanvas/MainMenu/Card/SoundOffButton
expect-active SoundManager false
click GarageCanvas/MainMenu/Card/SoundOnButton
expect-active SoundManager true

# Escape (or B) goes back one menu; in the main menu it asks whether to quit
click GarageCanvas/MainMenu/Card/PlayButton
key tap Escape
frames 1
expect-active GarageCanvas/MainMenu true
expect-active GarageCanvas/VehicleMenu false
key tap Escape
frames 1
expect-active GarageCanvas/QuitPanel true
key tap Escape
frames 1
expect-active GarageCanvas/QuitPanel false
expect-active GarageCanvas/MainMenu true
)");
    EXPECT_EQ(failure, "");
}

// Every way into a menu and back out again leaves the garage as it was: one bike on show (the
// showcase in the street, or the carousel bike in the room), and the same backdrop, menus,
// panels and tabs up as before.
TEST_F(GarageScene, EveryRoundTripShowsOneBikeAndLeavesTheMenusAsTheyWere) {
    // With the policy accepted beforehand, no question covers the main menu, and the first
    // snapshot is the plain menu the trips must return to.
    prefs->SetInt(PrefKeys::PrivacyPolicy, 1);
    prefs->SetInt(PrefKeys::Currency, 100000);
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Frames(1);

    // What shows: every object of the interface and of the 3D set, active or not.
    using Shown = std::vector<std::pair<std::string, bool>>;
    // Walks the trees depth first and records a full path with the active state. Hidden objects
    // are recorded too, so two snapshots of an unchanged tree line up entry by entry.
    auto shown = [&] {
        Shown out;
        // The walker calls itself for the children, which needs a named std::function because a
        // lambda cannot refer to itself by its own variable when declared with auto.
        std::function<void(GameObject*, const std::string&)> walk = [&](GameObject* o,
                                                                        const std::string& at) {
            const std::string path = at + "/" + o->GetName();
            // The state in the hierarchy is what the player sees: an object that is on inside a
            // hidden menu counts as hidden.
            out.emplace_back(path, o->ActiveInHierarchy());
            for (Transform* child : o->transform.Children())
                walk(child->gameObject, path);
        };
        for (const char* root : {"GarageCanvas", "GarageRoom", "CityBackdrop"}) {
            GameObject* o = ScriptRunner::FindByPath(engine, root);
            EXPECT_NE(o, nullptr) << root << " is missing";
            if (o) walk(o, "");
        }
        return out;
    };
    // This relies on the search leaving out inactive objects: the carousel bikes that are not on
    // show exist in the scene but must not be listed.
    auto bikesShown = [&] {
        std::vector<std::string> names;
        for (VehicleController* bike : engine.FindObjectsOfType<VehicleController>())
            names.push_back(bike->gameObject->GetName());
        return names;
    };
    // Compares two snapshots by position and returns the changed paths, or an empty string when
    // nothing changed.
    auto differences = [](const Shown& before, const Shown& after) {
        std::string out;
        std::string last; // the objects inside one that changed change with it: named once
        for (size_t i = 0; i < std::min(before.size(), after.size()); ++i) {
            const std::string& path = after[i].first;
            // If ShopPanel changed, its Card follows in the depth-first order and starts with the
            // panel's path plus a slash, so it is skipped. The slash matters: a sibling whose name
            // merely begins the same way is still reported.
            if (before[i] == after[i] || (!last.empty() && path.rfind(last + "/", 0) == 0)) continue;
            last = path;
            out += " " + path + (after[i].second ? " shown" : " hidden");
        }
        // The loop stops at the shorter snapshot, so objects added or removed at the end would go
        // unnoticed without this.
        if (before.size() != after.size()) out += " (the number of objects changed)";
        return out;
    };

    // This one snapshot serves all the trips. A panel that one trip leaves open therefore also
    // shows up in the comparisons after it.
    const Shown atStart = shown();
    ASSERT_EQ(bikesShown(), std::vector<std::string>{"ShowcaseBike"});

    // Each click and the bikes on show after it: the street's showcase, a carousel bike in the
    // room, or none while the mode and place menus are up.
    struct Step {
        // The path of the button below GarageCanvas; the loop puts the canvas name in front.
        const char* click;
        const char* bike;
    };
    const char* Play = "MainMenu/Card/PlayButton";
    const char* Back = "VehicleMenu/BackButton";
    const char* Showcase = "ShowcaseBike";
    // Each trip starts and ends in the main menu, so the order of the trips does not matter as
    // long as each one finds its way back.
    const struct {
        const char* what;
        std::vector<Step> steps;
    } trips[] = {
        {"the bikes and back", {{Play, "Bike_Town"}, {Back, Showcase}}},
        {"the second bike and back",
         {{Play, "Bike_Town"}, {"VehicleMenu/NextButton", "Bike_Trail"}, {Back, Showcase}}},
        {"the modes and back",
         {{Play, "Bike_Town"},
          {"VehicleMenu/SelectButton", nullptr},
          {"ModeMenu/BackButton", "Bike_Town"},
          {Back, Showcase}}},
        {"the places and back",
         {{Play, "Bike_Town"},
          {"VehicleMenu/SelectButton", nullptr},
          {"ModeMenu/OneWayButton", nullptr},
          {"EnvironmentMenu/BackButton", nullptr},
          {"ModeMenu/BackButton", "Bike_Town"},
          {Back, Showcase}}},
        {"each customisation tab and back",
         {{Play, "Bike_Town"},
          {"VehicleMenu/modCarPanel/PaintTab", "Bike_Town"},
          {"VehicleMenu/modCarPanel/colorClass/BackButton", "Bike_Town"},
          {"VehicleMenu/modCarPanel/WheelsTab", "Bike_Town"},
          {"VehicleMenu/modCarPanel/wheelClass/BackButton", "Bike_Town"},
          {"VehicleMenu/modCarPanel/UpgradesTab", "Bike_Town"},
          {"VehicleMenu/modCarPanel/upgradesClass/BackButton", "Bike_Town"},
          {Back, Showcase}}},
        {"the shop", {{"MainMenu/Card/ShopButton", Showcase}, {"ShopPanel/Card/CloseButton", Showcase}}},
        {"the settings",
         {{"MainMenu/Card/SettingsButton", Showcase}, {"SettingsPanel/Card/CloseButton", Showcase}}},
        {"the daily reward",
         {{"MainMenu/Card/DailyRewardButton", Showcase}, {"DailyRewardPanel/Card/BackButton", Showcase}}},
        {"the achievements",
         {{"MainMenu/Card/AchievementsButton", Showcase},
          {"Achievements/AchievementsPanel/Card/CloseButton", Showcase}}},
        {"the credits",
         {{"MainMenu/Card/CreditsButton", Showcase}, {"CreditsPanel/Card/BackButton", Showcase}}},
        {"the quit question",
         {{"MainMenu/Card/QuitButton", Showcase}, {"QuitPanel/Card/NoButton", Showcase}}},
    };
    UiSystem& ui = UiSystem::Get();
    for (const auto& trip : trips) {
        SCOPED_TRACE(trip.what);
        for (const Step& step : trip.steps) {
            SCOPED_TRACE(step.click);
            // A click that fails ends the test at once, since the following clicks count on the
            // menu it should have opened.
            ASSERT_TRUE(ui.Click(std::string("GarageCanvas/") + step.click));
            // The frame lets the scene settle after the click before the bikes are counted.
            Frames(1);
            // A null bike becomes an empty list, so the comparison also fails when a bike is still
            // shown behind the mode or place menu.
            const std::vector<std::string> expected =
                step.bike ? std::vector<std::string>{step.bike} : std::vector<std::string>{};
            EXPECT_EQ(bikesShown(), expected);
        }
        // The comparison comes after the whole trip, because the steps in between are meant to
        // change what shows.
        EXPECT_EQ(differences(atStart, shown()), "");
    }
}

// In a ride the arrows steer: the garage lets them move the focus only while it is up.
TEST_F(GarageScene, TheKeysMoveTheFocusOnlyWhileTheGarageIsUp) {
    UiSystem& ui = UiSystem::Get();
    ui.navigationEnabled = false; // as the game starts
    prefs->SetInt(PrefKeys::PrivacyPolicy, 1);
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Frames(1);
    // The flag was false before the scene was loaded, so only the garage can have turned it on.
    EXPECT_TRUE(ui.navigationEnabled);
    ASSERT_NE(ui.Focused(), nullptr);
    EXPECT_EQ(ui.Focused()->gameObject->GetName(), "PlayButton");
    // Loading the ride directly skips the menus, so the flag must be cleared by the garage going
    // away and not by a button.
    ASSERT_TRUE(engine.LoadSceneNow("desert"));
    Frames(1);
    EXPECT_FALSE(ui.navigationEnabled);
}

// Every control of every menu and panel can be reached with the arrows from the control the
// menu focuses first (a slider keeps left and right for its value).
TEST_F(GarageScene, EveryControlOfEachMenuIsReachableWithTheArrows) {
    // The policy is left unaccepted so that the first check meets the privacy question. The large
    // balance lets the purchase further down succeed.
    prefs->SetInt(PrefKeys::PrivacyPolicy, 0);
    prefs->SetInt(PrefKeys::Currency, 100000);
    ASSERT_TRUE(engine.LoadSceneNow("Garage"));
    Frames(1);
    KQ_MainMenuHandler* garage = KQ_MainMenuHandler::Instance();
    ASSERT_NE(garage, nullptr);
    UiSystem& ui = UiSystem::Get();
    GameObject* canvas = ScriptRunner::FindByPath(engine, "GarageCanvas");
    ASSERT_NE(canvas, nullptr);

    // Explores the focus as a graph: starting from the focused control, it tries the four arrows
    // on each control found and collects where they lead. Then it compares that set with the
    // controls that can be used. A failed ASSERT leaves only this lambda, so the remaining menus
    // are still checked.
    auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        Frames(1);
        Selectable* first = ui.Focused();
        ASSERT_NE(first, nullptr) << "nothing has the focus";
        std::set<Selectable*> reached{first};
        std::vector<Selectable*> todo{first};
        while (!todo.empty()) {
            Selectable* from = todo.back();
            todo.pop_back();
            for (Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) {
                // The focus is put back before each key because the previous tap may have moved
                // it. Without this the four directions would be tried from different controls.
                ui.SetFocus(from);
                Input::Get().TapKey(key);
                Frames(1);
                // The insert succeeds only the first time a control is met, so each is queued once
                // and the search ends even where the arrows lead in circles.
                if (Selectable* to = ui.Focused(); to && reached.insert(to).second) todo.push_back(to);
            }
        }
        for (Selectable* s : canvas->GetComponentsInChildren<Selectable>()) {
            // The whole canvas is searched while one menu is in use. Controls that are switched
            // off or kept out of navigation are not required to be reachable.
            if (s->navigable && s->IsInteractable()) {
                EXPECT_TRUE(reached.count(s)) << s->gameObject->GetName() << " cannot be reached";
            }
        }
        // Gives the focus back to the control that had it, since the search ends on an arbitrary
        // one.
        ui.SetFocus(first);
    };
    check("the privacy question");
    // The question has to be answered first, because while it is up it keeps the focus to itself
    // and the main menu could not be explored.
    garage->AcceptPolicy();
    garage->EnableMenu(garage->mainMenu.Get());
    check("the main menu");
    // The three openers are called through member pointers, so a single loop body covers the
    // panels that lie over the main menu.
    for (auto open : {&KQ_MainMenuHandler::OpenSettings, &KQ_MainMenuHandler::OpenShop,
                      &KQ_MainMenuHandler::OpenQuitPanel}) {
        std::invoke(open, garage);
        check("a panel over the main menu");
        // All three panels are switched off, whichever was opened, so that the next one is checked
        // without another on top of it.
        for (GameObject* panel :
             {garage->optionsMenu.Get(), garage->shopPanel.Get(), garage->quitPanel.Get()})
            panel->SetActive(false);
    }
    garage->openDailyReward();
    check("the daily reward");
    // The panel is closed through its own back method before the credits are shown, so its
    // controls do not count in the next check.
    garage->backDailyReward();
    garage->EnableMenu(garage->creditsMenu.Get());
    check("the credits");
    garage->EnableMenu(garage->carSelectionMenu.Get());
    // The bike is put on show before Next moves on from it. At the first bike the previous button
    // is hidden, and that bike is already owned, so neither that button nor the buy button would
    // be covered there.
    garage->SpawnCar();
    garage->Next(); // both arrows and the buy button
    check("the vehicle selection");
    // Buying swaps the buy button for the select button and brings up the customisation panel. The
    // tabs clicked below exist on screen only for an owned bike, so this must come before them.
    garage->BuyCar();
    check("the vehicle selection with a bike to select");
    // The tabs are opened one after another without going back in between, so each click also
    // needs its tab to stay clickable while another one is open.
    for (const char* tab : {"PaintTab", "WheelsTab", "UpgradesTab"}) {
        ASSERT_TRUE(ui.Click(std::string("GarageCanvas/VehicleMenu/modCarPanel/") + tab)) << tab;
        check(tab);
    }
    // The menus are switched directly instead of through the select and mode buttons, as only the
    // layout of the arrows is of interest here.
    garage->EnableMenu(garage->modsSelectionMenu.Get());
    check("the modes");
    garage->EnableMenu(garage->sceneSelectionMenu.Get());
    check("the places");
}

// Saved data the garage cannot take at face value: it says so once and opens in a sane state.
TEST_F(GarageScene, BadSavedDataStillOpensASaneGarage) {
    // Each case writes its own saved data, then names the balance the garage should show and
    // whether the second bike can be bought with it.
    struct Case {
        const char* what;
        std::function<void(PreferenceStore&)> save;
        const char* coinsShown;
        bool buysTheSecondBike; // priced 5000
    };
    // A balance below zero and one that is not a number both show as 0 and buy nothing. The
    // largest 32-bit value must be shown in full and still pay for the bike. The leftover
    // ownership key comes with 6000 coins, enough for the price of 5000, so it is seen not to get
    // in the way of a purchase.
    const Case cases[] = {
        {"the ownership key of a bike that is gone",
         [](PreferenceStore& p) {
             p.SetInt("Bike_ChopperOwned", 1);
             p.SetInt(PrefKeys::Currency, 6000);
         },
         "6000", true},
        {"a negative balance", [](PreferenceStore& p) { p.SetInt(PrefKeys::Currency, -2500); }, "0", false},
        {"the largest balance",
         [](PreferenceStore& p) { p.SetInt(PrefKeys::Currency, std::numeric_limits<int32_t>::max()); },
         "2147483647", true},
        {"a balance saved as text", [](PreferenceStore& p) { p.SetString(PrefKeys::Currency, "lots"); }, "0",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is shared by the cases. Without clearing it, a Bike_Trail bought in an earlier
        // case would still be owned in one where the purchase must be refused.
        prefs->DeleteAll();
        prefs->SetInt(PrefKeys::PrivacyPolicy, 1);
        c.save(*prefs);
        // The scene is loaded again for each case, after the data is saved, so that the garage
        // starts from that data.
        ASSERT_TRUE(engine.LoadSceneNow("Garage"));
        Frames(2);
        KQ_MainMenuHandler* garage = KQ_MainMenuHandler::Instance();
        ASSERT_NE(garage, nullptr);
        // The count stays at four in the first case too: a saved ownership key does not add a bike
        // to the garage.
        ASSERT_EQ(garage->CarCount(), 4);
        EXPECT_EQ(garage->currency->GetText(), c.coinsShown);
        EXPECT_TRUE(garage->mainMenu->ActiveSelf());

        UiSystem& ui = UiSystem::Get();
        ASSERT_TRUE(ui.Click("GarageCanvas/MainMenu/Card/PlayButton"));
        // Moves from the free first bike to Bike_Trail, the one whose purchase the case is about.
        ASSERT_TRUE(ui.Click("GarageCanvas/VehicleMenu/NextButton"));
        // The click itself must succeed in all the cases, even when there are too few coins. The
        // button is there to be pressed, and the refusal shows only in what follows.
        ASSERT_TRUE(ui.Click("GarageCanvas/VehicleMenu/BuyButton"));
        // The store, the handler's answer and the buy button have to agree. After a refused
        // purchase the bike is not saved as owned and the button stays up for another try.
        EXPECT_EQ(prefs->GetInt(PrefKeys::Owned("Bike_Trail")) == 1, c.buysTheSecondBike);
        EXPECT_EQ(garage->DisplayedCarOwned(), c.buysTheSecondBike);
        EXPECT_EQ(garage->buyCarButton->ActiveSelf(), !c.buysTheSecondBike);
    }
}

} // namespace
