// The bike-template menu: its first-run defaults, the native size, the developer keys (only
// with their setting on), its links, and the choice screens' unlocks and the way into a level.

#include "menu/MainMenu.h"
#include "core/CoreFixture.h"
#include "core/PrefKeys.h"
#include "menu/TemplateSelection.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"

#include <variant>

namespace {

// Two scenes are registered by name, and their callbacks run at load. Opening the menu a second
// time therefore builds a new MainMenu and points the refs at it, while the preferences stay as
// the last one left them. The tests use this to act out a later launch.
struct Menu : CoreFixture {
    Ref<MainMenu> menu;
    Ref<Text> coins;
    int levelLoads = 0;

    Menu() {
        engine.RegisterScene("MainMenu", [this] {
            GameObject* o = GameObject::Create("Menu");
            MainMenu* m = o->AddComponent<MainMenu>();
            m->startingScore = 500;
            coins = GameObject::Create("Coins", &o->transform)->AddComponent<Text>();
            m->totalCoins = coins;
            menu = m;
        });
        // An empty scene that counts its loads. A scene's number is one above the level's index,
        // so index 0 loads "Level1", while the preference key "Level1" holds the unlock of index
        // 1.
        engine.RegisterScene("Level1", [this] { ++levelLoads; });
    }
    // The frame after the load lets the menu do its start-up work before a test looks at it.
    void Open() {
        engine.LoadSceneNow("MainMenu");
        engine.Step(1.f / 60);
    }
    // The release gets a frame of its own, so that pressing the same key again counts as a new
    // press. The three presses of E below rely on it.
    void Press(Key key) {
        Input::Get().InjectKey(key, true);
        engine.Step(1.f / 60);
        Input::Get().InjectKey(key, false);
        engine.Step(1.f / 60);
    }
};

using MenuTest = Menu;

TEST_F(MenuTest, TheFirstRunWritesTheTemplateDefaultsOnce) {
    Open();
    using V = PreferenceStore::Value;
    // The type of the literal matters, since it picks the getter used below: 14.f is compared as a
    // float, and a plain 14 would be looked up as an integer.
    const std::pair<const char*, V> expected[] = {
        {PrefKeys::FirstRun, 3},      {PrefKeys::Aspect, 0},         {PrefKeys::Music, 3},
        {PrefKeys::Level0, 3},        {PrefKeys::DriveType0, 3},     {PrefKeys::ThrottleMode, 1},
        {PrefKeys::Vibrate, 3},       {PrefKeys::MusicVolume, 0.7f}, {PrefKeys::FXVolume, 0.7f},
        {PrefKeys::SteerSpeed, 14.f}, {PrefKeys::Bike0, 3},          {PrefKeys::Coins, 500},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        // Presence is checked apart from the value, because Aspect is expected to be 0 and the
        // comparison alone might not tell a stored zero from a missing key.
        ASSERT_TRUE(Prefs().HasKey(key));
        if (std::holds_alternative<int32_t>(value))
            EXPECT_EQ(Prefs().GetInt(key), std::get<int32_t>(value));
        else
            EXPECT_FLOAT_EQ(Prefs().GetFloat(key), std::get<float>(value));
    }
    EXPECT_EQ(coins->GetText(), "500");
    Prefs().SetInt(PrefKeys::Music, 0); // a player's change stays
    // FirstRun now holds 3, so the block is skipped. Had it run again, the coins would be 1000 and
    // Music would be back at 3.
    Open();
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Music), 0);
    EXPECT_EQ(coins->GetText(), "500");
}

TEST_F(MenuTest, AnyFirstRunMarkButThreeRunsTheBlockAgain) {
    struct Case {
        int32_t firstRun;
        int32_t coinsBefore;
        int32_t coinsAfter;
    };
    // The block adds the starting score to the balance instead of replacing it: 1200 + 500 = 1700
    // and 40 + 500 = 540. With a mark of 3 the 1200 stays.
    for (Case c : {Case{2, 1200, 1700}, Case{0, 0, 500}, Case{-3, 40, 540}, Case{3, 1200, 1200}}) {
        SCOPED_TRACE(c.firstRun);
        // Wiping first keeps the mark and balance left by the case before out of this one. The new
        // values must be in place before the menu starts.
        Prefs().DeleteAll();
        Prefs().SetInt(PrefKeys::FirstRun, c.firstRun);
        Prefs().SetInt(PrefKeys::Coins, c.coinsBefore);
        Open();
        EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), c.coinsAfter);
        EXPECT_EQ(coins->GetText(), std::to_string(c.coinsAfter));
        EXPECT_EQ(Prefs().GetInt(PrefKeys::FirstRun), 3);
    }
}

TEST_F(MenuTest, TheNativeSizeIsRecordedOnceAndTheDesignResolutionSet) {
    Screen::SetSize(1920, 1080);
    Open();
    EXPECT_FLOAT_EQ(Prefs().GetFloat(PrefKeys::NativeWidth), 1920);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(PrefKeys::NativeHeight), 1080);
    // A further frame passes before the size is read, so the change need not show in the frame
    // that asked for it.
    engine.Step(1.f / 60);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
    // The size differs from both earlier ones, so a second recording would show up as 800.
    Screen::SetSize(800, 600);
    Open();
    EXPECT_FLOAT_EQ(Prefs().GetFloat(PrefKeys::NativeWidth), 1920) << "recorded once per install";
}

TEST_F(MenuTest, DeveloperKeysDoNothingUnlessTheirSettingIsOn) {
    // A second balance which the first-run block does not write. It is here to show whether H
    // wiped the preferences.
    Prefs().SetInt(PrefKeys::Currency, 800);
    Open();
    EXPECT_FALSE(menu->developerKeys) << "off by default";
    Press(Key::E);
    Press(Key::H);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Currency), 800) << "nothing is wiped";

    Prefs().SetInt(PrefKeys::SettingsDeveloperKeys, 1);
    // The menu takes the setting up when it starts, so it has to be opened again after the change.
    Open();
    ASSERT_TRUE(menu->developerKeys);
    Log::Capture log;
    for (int i = 0; i < 3; ++i)
        Press(Key::E);
    // 500 + 3 × 10000. The stored balance moves with the presses, the text does not.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 30500);
    EXPECT_EQ(coins->GetText(), "500") << "the text keeps the value of the menu's start";
    EXPECT_EQ(log.Count(Log::Channel::Plain, "10.000 coins added"), 3);

    Press(Key::H);
    EXPECT_TRUE(Prefs().Entries().empty()) << "every key, both balances included";
    EXPECT_TRUE(log.Contains(Log::Channel::Plain, "All preferences deleted"));
    // With the mark gone this is a first run again, and the balance starts from nothing: 0 + 500.
    Open();
    EXPECT_EQ(Prefs().GetInt(PrefKeys::FirstRun), 3);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 500);
}

TEST_F(MenuTest, AKeySavedWithTheWrongTypeIsLoggedOnceAndReadAsAbsent) {
    // As a float, even the value 3 does not count as the finished mark. The unreadable balance
    // counts as 0, so the block ends at 0 + 500.
    Prefs().SetFloat(PrefKeys::FirstRun, 3.f);
    Prefs().SetString(PrefKeys::Coins, "lots");
    Prefs().SetString(PrefKeys::NativeWidth, "wide");
    Prefs().SetInt(PrefKeys::SettingsDeveloperKeys, 1);
    Log::Capture log;
    Open();
    // The quotes are part of the text looked for, so the key is matched as a whole name and not as
    // a piece of a longer one.
    for (const char* key : {"FirstRun", "Coins", "NativeWidth"})
        EXPECT_EQ(log.Count(Log::Channel::Error, std::string("\"") + key + "\""), 1) << key;
    EXPECT_EQ(Prefs().GetInt(PrefKeys::FirstRun), 3) << "the first-run block ran";
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 500);
    EXPECT_EQ(coins->GetText(), "500");
    // This test sets no screen size, so it can ask no more than that a real width replaced the
    // text.
    EXPECT_GT(Prefs().GetFloat(PrefKeys::NativeWidth), 0.f);
    EXPECT_TRUE(menu->developerKeys) << "a key of the right type still counts";
    engine.Step(1.f / 60);
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), 3u) << "once, not every frame";
}

// The ids go into the address unchanged, plus signs included, so the caller passes them in a form
// fit for a link.
TEST_F(MenuTest, StoreLinksCarryThePackageOrDeveloperId) {
    EXPECT_EQ(MainMenu::AppLink("com.maker.game"),
              "https://play.google.com/store/apps/details?id=com.maker.game");
    EXPECT_EQ(MainMenu::DeveloperLink("Pedal+Rush+Games"),
              "https://play.google.com/store/apps/developer?id=Pedal+Rush+Games");
}

// The three screens chained as the menu scene chains them.
struct Screens : Menu {
    Ref<TemplateSelection> level, drive, bike;

    Screens() {
        // The menu has to exist before the screens are made, because they are created as children
        // of its object.
        Open();
        auto make = [&](const char* name, const char* family, const char* key, std::vector<int32_t> prices) {
            GameObject* o = GameObject::Create(name, &menu->gameObject->transform);
            // Switched off before the component is added, so that its fields are filled in before
            // the screen is first shown. Showing it reads the saved choice and checks it against
            // the entries.
            o->SetActive(false);
            auto* s = o->AddComponent<TemplateSelection>();
            s->family = family;
            s->selectedKey = key;
            s->names = {"A", "B", "C"};
            s->prices = std::move(prices);
            return s;
        };
        level = make("LevelScreen", "Level", PrefKeys::SelectedLevel, {0, 2000, 5000});
        drive = make("DriveTypeScreen", "DriveType", PrefKeys::SelectedDriveType, {0, 400, 400});
        bike = make("BikeScreen", "Bike", PrefKeys::SelectedBike, {0, 1000, 3000});
        // The bike screen gets no next screen, which makes it the one whose choice loads the
        // level.
        level->nextScreen = drive->gameObject;
        drive->nextScreen = bike->gameObject;
        level->gameObject->SetActive(true);
    }
};

using ChoiceScreens = Screens;

TEST_F(ChoiceScreens, ALockedEntryIsBoughtWithCoinsOnlyWhenTheyReach) {
    level->Next();
    EXPECT_FALSE(level->IsUnlocked(1));
    EXPECT_FALSE(level->Unlock()) << "500 coins do not buy a 2000 level";
    level->Select();
    EXPECT_TRUE(level->gameObject->ActiveSelf()) << "a locked level is not chosen";
    // 2100 - 2000 leaves 100. The purchase is stored as 3 under the family name followed by the
    // index, here "Level1".
    Prefs().SetInt(PrefKeys::Coins, 2100);
    EXPECT_TRUE(level->Unlock());
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 100);
    EXPECT_EQ(Prefs().GetInt("Level1"), 3);
    EXPECT_FALSE(level->Unlock()) << "never paid twice";
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Coins), 100);
}

TEST_F(ChoiceScreens, TheChoicesAreSavedAndTheLastOneLoadsTheLevel) {
    // Entry 0 of the three families was unlocked by the first-run block, so it can be chosen
    // without paying.
    level->Select();
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedLevel), 0);
    EXPECT_TRUE(drive->gameObject->ActiveSelf());
    Prefs().SetInt("DriveType2", 3);
    // From 0 back to 2, then to 1, which is still locked. The later Next returns to 2, unlocked by
    // hand above.
    drive->Previous(); // wraps round to the last
    drive->Previous();
    EXPECT_EQ(drive->shown, 1);
    drive->Select();
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedDriveType), 0) << "drive type 1 is locked";
    drive->Next();
    drive->Select();
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedDriveType), 2);
    EXPECT_TRUE(bike->gameObject->ActiveSelf());
    bike->Select();
    // The load is asked for in Select and carried out by the frame.
    engine.Step(1.f / 60);
    EXPECT_EQ(levelLoads, 1);
    EXPECT_EQ(engine.ActiveScene().name, "Level1");
}

TEST_F(ChoiceScreens, ASavedChoiceOutOfRangeOrAMissingLevelIsLoggedNeverFollowed) {
    Log::Capture log;
    // Only indices 0 to 2 exist. The value is written before the screen is shown, as that is when
    // it is read, and the screen falls back to entry 0.
    Prefs().SetInt(PrefKeys::SelectedBike, 7);
    bike->gameObject->SetActive(true);
    EXPECT_EQ(bike->shown, 0);
    EXPECT_EQ(log.Count(Log::Channel::Error, "SelectedBike"), 1);
    Prefs().SetInt(PrefKeys::SelectedLevel, 4); // no "Level5"
    // Bike 0 is unlocked, so the choice itself goes through and only the load is refused. The menu
    // stays the active scene.
    bike->Select();
    engine.Step(1.f / 60);
    EXPECT_EQ(engine.ActiveScene().name, "MainMenu");
    EXPECT_EQ(log.Count(Log::Channel::Error, "Level5"), 1);
}

} // namespace
