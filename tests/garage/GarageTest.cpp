/*
 * Drives the garage through the operations its buttons call and compares the saved keys, the
 * visible panels, the clicks and the log. It covers buying and owning bikes, browsing the
 * carousel, the stat bars, creation, unlocking modes and environments, and launching a ride.
 * Several tests build more than one garage: they clear the saved keys between cases, and destroy
 * the old garage and step the engine before building the next. Expected values rest on the
 * fixture's three bikes, priced 0, 1500 and 25000.
 */
#include "garage/GarageFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <limits>

namespace {

using Garage = GarageFixture;

// The largest balance that can be stored, used to see that buying and showing work at the very end
// of the range.
constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// Position 1 is RoadBike, priced 1500.
TEST_F(Garage, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int32_t balance;
        bool bought;
        int32_t after;
    };
    // The price itself is enough: 1500 - 1500 leaves 0, while 1499 is one coin short and stays
    // untouched.
    const Case cases[] = {
        {1500, true, 0},
        {1499, false, 1499},
        {Max, true, Max - 1500},
        {-5000, false, -5000}, // a balance an older version left below 0: kept, and buys nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // Also removes the ownership saved by the case before; otherwise RoadBike would no longer
        // be for sale.
        Prefs().DeleteAll();
        OpenGarage();
        garage->Next();
        // Set after the garage is open and without notifying, so `updates` below starts from a
        // known point and only the purchase can raise it.
        SetCoins(c.balance);
        const int clicks = ClickCount(), updates = coinUpdates;
        ASSERT_EQ(PriceShown(), "1500");
        ASSERT_TRUE(Shown(garage->buyCarButton));

        garage->BuyCar();
        EXPECT_EQ(Coins(), c.after);
        EXPECT_EQ(Owned("RoadBike"), c.bought);
        EXPECT_EQ(coinUpdates - updates, c.bought ? 1 : 0);
        // A purchase shows the vehicle as owned and clicks twice; a refusal is silent.
        EXPECT_EQ(ClickCount() - clicks, c.bought ? 2 : 0);
        EXPECT_EQ(Shown(garage->buyCarButton), !c.bought);
        EXPECT_EQ(Shown(garage->selectCarButton), c.bought);
        EXPECT_EQ(Shown(garage->modCarPanel), c.bought);
        EXPECT_EQ(PriceShown(), c.bought ? "" : "1500");
        // Browsing to RoadBike leaves StreetBike current; buying it makes it the current one.
        EXPECT_EQ(garage->CurrentCarName(), c.bought ? "RoadBike" : "StreetBike");
        // Destruction is completed by the step, so the next case does not start with two garages.
        engine.Destroy(garage->gameObject);
        engine.Step(0.01f);
    }
}

TEST_F(Garage, AnOwnedVehicleIsNeverChargedAgain) {
    OpenGarage();
    garage->Next();
    SetCoins(5000);
    garage->BuyCar();
    garage->BuyCar();
    // 5000 - 1500 = 3500. A second charge would leave 2000 and raise the update count to 2.
    EXPECT_EQ(Coins(), 3500);
    EXPECT_EQ(coinUpdates, 1);
}

// Ownership lives under the carousel object's name, so it follows the vehicle, not its position,
// and keys of vehicles no longer in the garage change nothing.
TEST_F(Garage, OwnershipFollowsTheVehicleName) {
    Prefs().SetInt(PrefKeys::Owned("RaceBike"), 1);
    // Names a bike that is not in the carousel, so it must not affect those that are.
    Prefs().SetInt(PrefKeys::Owned("RetiredBike"), 1);
    // RaceBike now stands at position 1, where RoadBike used to be. Ownership kept by position
    // would give the wrong answers here.
    bikes = {{"StreetBike", 0, false},
             {"RaceBike", 25000, false},
             {"RoadBike", 1500, false},
             {"GiftBike", 900, true}};
    OpenGarage();
    // The free bike is written owned the first time it is shown, without a purchase.
    EXPECT_TRUE(Owned("StreetBike"));
    EXPECT_TRUE(Shown(garage->selectCarButton));

    struct Expected {
        const char* name;
        bool owned;
    };
    // The garage opened on StreetBike, so the three Next calls visit positions 1 to 3 in this
    // order.
    for (Expected e : {Expected{"RaceBike", true}, Expected{"RoadBike", false}, Expected{"GiftBike", true}}) {
        garage->Next();
        SCOPED_TRACE(e.name);
        EXPECT_EQ(garage->DisplayedCarOwned(), e.owned);
        EXPECT_EQ(Shown(garage->selectCarButton), e.owned);
        EXPECT_EQ(Shown(garage->buyCarButton), !e.owned);
    }
    // Owned in spite of its price of 900, and the saved key is written merely by showing it.
    EXPECT_TRUE(Owned("GiftBike")); // the catalogue's unlocked flag
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Garage, TheCarouselStopsAtItsEnds) {
    OpenGarage();
    // One digit per bike in carousel order: "010" means that only the second is visible.
    auto shownCars = [&] {
        std::string shown;
        for (const Ref<GameObject>& car : garage->createdCars)
            shown += car->ActiveSelf() ? '1' : '0';
        return shown;
    };
    EXPECT_EQ(shownCars(), "100");
    EXPECT_EQ(garage->CurrentCarName(), "StreetBike");

    struct Step {
        bool next;
        int32_t index;
        const char* shown;
        // An arrow changes only when the position does. Both are still visible at the start, so a
        // Previous on the first bike leaves them so, while coming back to position 0 in the last
        // row hides the left one.
        bool nextArrow, prevArrow;
    };
    const Step steps[] = {
        {false, 0, "100", true, true}, // Previous on the first: only the click
        {true, 1, "010", true, true},  {true, 2, "001", false, true},
        {true, 2, "001", false, true}, // Next on the last: only the click
        {false, 1, "010", true, true}, {false, 0, "100", true, false},
    };
    for (const Step& s : steps) {
        const int clicks = ClickCount();
        s.next ? garage->Next() : garage->Previous();
        SCOPED_TRACE(testing::Message() << (s.next ? "Next to " : "Previous to ") << s.index);
        // A press at the end of the carousel still clicks, although nothing moves.
        EXPECT_EQ(ClickCount() - clicks, 1);
        EXPECT_EQ(garage->carIndex, s.index);
        EXPECT_EQ(shownCars(), s.shown);
        EXPECT_EQ(Shown(garage->nextButton), s.nextArrow);
        EXPECT_EQ(Shown(garage->prevButton), s.prevArrow);
        // Browsing leaves the vehicle last spawned as the current one.
        EXPECT_EQ(garage->CurrentCarName(), "StreetBike");
    }

    // Two steps away from the start, so that going back has a position to reset: from 2 to 0.
    garage->Next();
    garage->Next();
    garage->BackFromVehicleSelection();
    EXPECT_EQ(garage->carIndex, 0);
    EXPECT_EQ(shownCars(), "100");
    EXPECT_TRUE(Shown(garage->mainMenu));
    EXPECT_FALSE(Shown(garage->carSelectionMenu));
}

TEST_F(Garage, ShowsTheBalanceAndEasesTheStatBars) {
    OpenGarage();
    struct Case {
        int32_t balance;
        const char* shown;
    };
    // The balance is written as plain digits without separators, up to ten of them, and anything
    // below 0 is shown as 0.
    for (Case c : {Case{1234567, "1234567"}, Case{Max, "2147483647"}, Case{-20, "0"}}) {
        SetCoins(c.balance);
        // The text is refreshed by the frame, not by the write of the key.
        engine.Step(0.01f);
        EXPECT_EQ(garage->currency->GetText(), c.shown);
    }
    EXPECT_EQ(Coins(), -20); // shown as 0, but kept as it was saved

    // Each frame closes 5% of the distance, whatever the frame's length.
    garage->raceFillBar->fillAmount = 0;
    // One frame from empty towards 0.5 gives 0.05 x 0.5 = 0.025, although this frame lasts half a
    // second.
    engine.Step(0.5f);
    EXPECT_NEAR(garage->raceFillBar->fillAmount, 0.025f, 1e-6f);
    // After 201 frames 0.95^201, about 0.00003, of the distance is left. That is within the
    // tolerance even for the longest bar, which goes to 1.
    for (int i = 0; i < 200; ++i)
        engine.Step(0.001f);
    EXPECT_NEAR(garage->raceFillBar->fillAmount, 0.5f, 1e-4f);
    EXPECT_NEAR(garage->brakeFillBar->fillAmount, 0.25f, 1e-4f);
    EXPECT_NEAR(garage->handlingFillBar->fillAmount, 1.f, 1e-4f);
}

TEST_F(Garage, CreationPreparesTheGarage) {
    // What a paused ride left behind when its player went back to the garage.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    AudioListener::SetVolume(0.2f);
    // Has to be set before the build, as the balance is replaced during creation: 1000000, not
    // 1000042.
    settings->_1MMoneyForTesting = true;
    settings->mainMenuClips = {Tone("garage-a"), Tone("garage-b")};
    SetCoins(42);
    BuildGarage();
    EXPECT_EQ(Coins(), 1000000);
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(AudioListener::IsPaused());
    EXPECT_EQ(AudioListener::GetVolume(), 1.f);
    AudioSource* music = garage->mainMenuSoundtrack.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject->GetName(), "Main Menu Soundtrack");
    // The music ignores the listener's pause and volume, so it is not silenced along with other
    // sounds.
    EXPECT_TRUE(music->loop && music->ignoreListenerPause && music->ignoreListenerVolume);
    // Either clip may be chosen, so both are accepted.
    EXPECT_TRUE(music->clip == settings->mainMenuClips[0] || music->clip == settings->mainMenuClips[1]);
    EXPECT_TRUE(Prefs().HasKey(PrefKeys::ControllerType));
    EXPECT_EQ(garage->currentCarControllers.size(), bikes.size());
    // Creation shows no bike; that takes SpawnCar.
    for (const Ref<GameObject>& car : garage->createdCars)
        EXPECT_FALSE(car->ActiveSelf());
}

// A carousel longer than the catalogue, or a vehicle gone from the scene, is logged and the
// position cannot be bought; nothing crashes and no coins move.
TEST_F(Garage, BadCarouselDataIsLoggedAndBuysNothing) {
    BuildGarage();
    // Broken only after the build, so creation sees complete data and the gaps are met while
    // browsing: position 0 has no bike and position 2 has no catalogue entry.
    catalogue->cars.resize(2);
    garage->createdCars[0] = nullptr;
    // More than RaceBike's 25000, so a lack of coins cannot be the reason for the refusal.
    SetCoins(100000);
    Log::Capture log;
    garage->EnableMenu(garage->carSelectionMenu.Get());
    garage->SpawnCar();
    // Tries to buy the empty position 0.
    garage->BuyCar();
    garage->Next();
    garage->Next();
    garage->BuyCar();
    EXPECT_EQ(garage->carIndex, 2);
    EXPECT_EQ(Coins(), 100000);
    EXPECT_FALSE(Owned("RaceBike"));
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "holds no vehicle"));
    // Showing position 2 and then trying to buy it leaves one line between them, not two.
    EXPECT_EQ(log.Count(Log::Channel::Error, "has no entry for carousel position 2"), 1);

    garage->carIndex = 7; // out of range: logged, the display stays as it was
    garage->SpawnCar();
    garage->BuyCar();
    EXPECT_EQ(Coins(), 100000);
}

// One unlockable entry: how it is unlocked, the key that saves it, its lock overlay, its button
// and the menu that shows it. The key is spelled out as text, so a change in the stored spelling,
// which would lose players' unlocks, fails the test.
struct UnlockRow {
    bool mode;
    int32_t num;
    const char* key;
    Ref<GameObject> KQ_MainMenuHandler::*overlay;
    Ref<GameObject> KQ_MainMenuHandler::*button;
    Ref<GameObject> KQ_MainMenuHandler::*menu;
};
// Modes and environments are numbered separately, each from 0, so `num` means nothing without
// `mode`.
const UnlockRow unlockRows[] = {
    {true, 0, "TwoWAY", &KQ_MainMenuHandler::twoWay, &KQ_MainMenuHandler::twoWayButton,
     &KQ_MainMenuHandler::modsSelectionMenu},
    {true, 1, "TimeAttack", &KQ_MainMenuHandler::timeAttack, &KQ_MainMenuHandler::timeAttackButton,
     &KQ_MainMenuHandler::modsSelectionMenu},
    {false, 0, "CityImage", &KQ_MainMenuHandler::cityimage, &KQ_MainMenuHandler::cityButton,
     &KQ_MainMenuHandler::sceneSelectionMenu},
    {false, 1, "island", &KQ_MainMenuHandler::island, &KQ_MainMenuHandler::islandButton,
     &KQ_MainMenuHandler::sceneSelectionMenu},
};

void Unlock(KQ_MainMenuHandler* garage, const UnlockRow& row) {
    row.mode ? garage->unlockMode(row.num) : garage->unlockEnv(row.num);
}

TEST_F(Garage, UnlocksCostTenThousandOnce) {
    for (const UnlockRow& row : unlockRows) {
        SCOPED_TRACE(row.key);
        Prefs().DeleteAll();
        BuildGarage();
        // One coin short of the price: the button clicks, but the balance, the overlay and the
        // button stay as they are.
        SetCoins(9999);
        int clicks = ClickCount();
        Unlock(garage, row);
        EXPECT_EQ(ClickCount() - clicks, 1);
        EXPECT_EQ(Coins(), 9999);
        EXPECT_TRUE(Shown(garage->*row.overlay));
        EXPECT_FALSE(ButtonEnabled(garage->*row.button));

        SetCoins(10000);
        Unlock(garage, row);
        // The exact price is enough and leaves 0.
        EXPECT_EQ(Coins(), 0);
        EXPECT_EQ(Prefs().GetInt(row.key), 1);
        EXPECT_FALSE(Shown(garage->*row.overlay));
        EXPECT_TRUE(ButtonEnabled(garage->*row.button));

        // Pressed again once unlocked: no second charge.
        SetCoins(25000);
        // 25000 would pay for two more unlocks, so an unchanged balance is due to the saved key
        // and not to a lack of coins.
        const int updates = coinUpdates;
        Unlock(garage, row);
        EXPECT_EQ(Coins(), 25000);
        EXPECT_EQ(coinUpdates, updates);
        // The other three keys must still read 0, which catches a row that writes its neighbour's
        // key.
        for (const UnlockRow& other : unlockRows)
            EXPECT_EQ(Prefs().GetInt(other.key), other.key == row.key ? 1 : 0) << other.key;

        // A later garage (the next launch) restores the entry when its menu is shown.
        engine.Destroy(garage->gameObject);
        engine.Step(0.01f);
        BuildGarage();
        // Creation alone leaves the overlay up although the key is saved; showing the entry's menu
        // is what takes it down.
        EXPECT_TRUE(Shown(garage->*row.overlay));
        garage->EnableMenu((garage->*row.menu).Get());
        EXPECT_FALSE(Shown(garage->*row.overlay));
        EXPECT_TRUE(ButtonEnabled(garage->*row.button));
        engine.Destroy(garage->gameObject);
        engine.Step(0.01f);
    }
}

TEST_F(Garage, UnlockOfAnUnknownEntryChargesNothing) {
    BuildGarage();
    SetCoins(50000);
    Log::Capture log;
    // 2 and -1 lie just outside the known numbers 0 and 1, one above and one below. The balance
    // would cover either, so only the number can stop the charge.
    garage->unlockMode(2);
    garage->unlockEnv(-1);
    EXPECT_EQ(Coins(), 50000);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "unlockMode(2)"));
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "unlockEnv(-1)"));
}

TEST_F(Garage, BackFromEnvironmentsRestoresTheModeButtons) {
    BuildGarage();
    // Written after the build, so the mode buttons can only learn of it when their menu is shown
    // again. Two-way has no key and has to stay locked.
    Prefs().SetInt(PrefKeys::TimeAttack, 1);
    garage->EnableMenu(garage->sceneSelectionMenu.Get());
    garage->BackFromEnvSelection();
    EXPECT_TRUE(Shown(garage->modsSelectionMenu));
    EXPECT_FALSE(Shown(garage->sceneSelectionMenu));
    EXPECT_FALSE(Shown(garage->timeAttack));
    EXPECT_TRUE(ButtonEnabled(garage->timeAttackButton));
    EXPECT_TRUE(Shown(garage->twoWay));
}

TEST_F(Garage, SelectModeShowsTheEnvironments) {
    OpenGarage();
    const int clicks = ClickCount();
    garage->SelectMode(2);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedModeIndex), 2);
    // One call to SelectMode is heard as three clicks.
    EXPECT_EQ(ClickCount() - clicks, 3);
    EXPECT_TRUE(Shown(garage->sceneSelectionMenu));
    EXPECT_FALSE(Shown(garage->carSelectionMenu));

    Log::Capture log;
    garage->SelectMode(4);
    // The refused mode leaves the earlier choice, 2, in place.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedModeIndex), 2);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "SelectMode(4)"));
}

TEST_F(Garage, LaunchWritesTheChoicesAndLoadsTheRide) {
    struct Case {
        int32_t level;
        const char* scene;
    };
    for (Case c : {Case{2, "island"}, Case{3, "city"}, Case{4, "desert"}}) {
        SCOPED_TRACE(c.scene);
        Prefs().DeleteAll();
        OpenGarage();
        garage->Next();
        garage->Next();
        garage->SelectMode(1);
        garage->SelectScene(c.level);
        EXPECT_EQ(Prefs().GetInt(PrefKeys::LevelIndex), c.level);
        // The index of the bike on display, reached by two Next calls. RaceBike was neither bought
        // nor spawned here, so the index follows neither ownership nor the current bike.
        EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedPlayerCarIndex), 2);
        EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedModeIndex), 1);
        EXPECT_EQ(loader->sceneName, c.scene);
        EXPECT_TRUE(Shown(garage->loadingScreen));
        EXPECT_FALSE(Shown(garage->sceneSelectionMenu));
        // Every case builds its own garage and loader, so a scene name seen above cannot come from
        // an earlier case.
        engine.Destroy(garage->gameObject);
        engine.Step(0.01f);
    }

    // An environment the garage does not have starts nothing.
    Prefs().DeleteAll();
    // Brings a new loader, whose name is "(unset)" again and not the "desert" of the last case.
    OpenGarage();
    Log::Capture log;
    garage->SelectScene(5);
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::LevelIndex));
    EXPECT_EQ(loader->sceneName, "(unset)");
    EXPECT_FALSE(Shown(garage->loadingScreen));
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "SelectScene(5)"));
}

TEST_F(Garage, ButtonsReachTheOperationsByName) {
    OpenGarage();
    // Called by name, EnableMenu takes its menu as the name of the garage's field, where the
    // direct call takes the object itself.
    Value argument = std::string("sceneSelectionMenu");
    ASSERT_TRUE(garage->CallOperation("EnableMenu", std::span<const Value>(&argument, 1)));
    EXPECT_TRUE(Shown(garage->sceneSelectionMenu));
    Value level = 3;
    ASSERT_TRUE(garage->CallOperation("SelectScene", std::span<const Value>(&level, 1)));
    EXPECT_EQ(loader->sceneName, "city");
    EXPECT_EQ(KQ_MainMenuHandler::Instance(), garage);
}

TEST_F(Garage, SettingsMenuFollowsTheImageEffectsSwitch) {
    BuildGarage();
    // The settings menu is requested both times and the switch decides which panel appears. The
    // garage is not rebuilt between the rounds, so the switch is read at each call, and the second
    // round also shows that the panel of the first is hidden again.
    for (bool effects : {false, true}) {
        settings->usePostProcessingImageEffects = effects;
        garage->EnableMenu(garage->optionsMenu.Get());
        EXPECT_EQ(Shown(garage->optionsMenu), !effects);
        EXPECT_EQ(Shown(garage->optionsMenu_PP), effects);
    }
}

} // namespace
