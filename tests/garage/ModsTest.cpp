/*
 * Drives the garage through its panel buttons and checks that the store, the vehicle and the panel
 * agree afterwards. A typical test opens the garage, hands out coins, clicks, and compares saved
 * keys, vehicle values and label texts. Some close and reopen the garage over the same store to
 * show that state comes back from the saved keys, and one plants damaged keys before opening. The
 * SavedColour tests need no scene and check the text form of a colour on its own.
 */
#include "garage/ModsFixture.h"

#include "garage/SavedColour.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"

namespace {

using Mods = ModsFixture;

// Must match the text logged when a siren cannot be made, since the siren test counts log lines by
// it.
constexpr const char* MissingLights = "Vehicle is missing headlights or brakelights!";

// Looks at direct children only. An object marked for destruction can still be listed under its
// parent, so it is skipped and a replaced part does not count as present.
bool HasChild(GameObject* object, const std::string& name) {
    for (Transform* child : object->transform.Children())
        if (child->gameObject->GetName() == name && !child->gameObject->IsDestroyPending()) return true;
    return false;
}

TEST_F(Mods, AFreshVehicleShowsItsOwnValuesAndWritesEveryKeyOnFirstDisplay) {
    OpenGarage();
    KQ_ModApplier* applier = Applier();
    VehicleController* vehicle = Vehicle();
    EXPECT_FLOAT_EQ(vehicle->maxspeed, OwnSpeed);
    EXPECT_FLOAT_EQ(vehicle->steerHelperStrength, OwnHandling);
    EXPECT_FLOAT_EQ(vehicle->brakeHelperStrength, OwnBrake);
    EXPECT_FALSE(vehicle->useNitro);
    EXPECT_FALSE(vehicle->useTurbo);
    // BuildBike painted the body blue, so this grey can only come from the default in the
    // settings.
    EXPECT_EQ(BodyColour(), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_FALSE(applier->HasSelectedWheel());
    EXPECT_FALSE(applier->attachedFrontSiren);

    for (const std::string& key : {PrefKeys::SpeedLevel("CityBike"), PrefKeys::HandlingLevel("CityBike"),
                                   PrefKeys::BrakeLevel("CityBike"), PrefKeys::Siren("CityBike"),
                                   PrefKeys::NOS("CityBike"), PrefKeys::Turbo("CityBike")}) {
        SCOPED_TRACE(key);
        // A saved 0 and a missing key would look alike when read with a default of 0, so the key
        // is checked first and then read with -1 as the default.
        ASSERT_TRUE(Prefs().HasKey(key));
        EXPECT_EQ(Prefs().GetInt(key, -1), 0);
    }
    EXPECT_EQ(Prefs().GetString(PrefKeys::BodyColor("CityBike")), "AM3MTD/NzEw/zcxMPwAAgD8=");
    // Only choices with a neutral value are written on first display. No wheel and no siren have
    // been chosen, so their keys stay absent instead of holding a made-up value.
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::SelectedWheel("CityBike")));
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::SirenAttached("CityBike")));
    // The bike hidden behind the carousel has not been displayed yet.
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::SpeedLevel("FastBike")));

    // Set down on the floor under its first wheel (the wheel a radius above it), and awake.
    EXPECT_NEAR(applier->transform->Position().y, 0.f, 1e-4f);
    EXPECT_FALSE(vehicle->isSleeping);
    // The panel reads the bike on display: levels, extras, and bars on their way to its values.
    EXPECT_EQ(panel->speedUpgradeLevel->GetText(), "0");
    EXPECT_EQ(panel->sirenUpgradeLevel->GetText(), "OFF");
    // 120 frames of 1/60 s are two seconds, enough for the bars to glide to their targets. Reading
    // them straight after opening could catch them on the way.
    for (int i = 0; i < 120; ++i)
        Frame();
    // A bar holds the stat divided by its scale, not the stat itself. The max bars use the same
    // scales with the value level 5 reaches.
    EXPECT_NEAR(panel->speedBar->Value(), OwnSpeed / KQ_ModHandler::SpeedScale, 1e-3f);
    EXPECT_NEAR(panel->maxBrakeBar->Value(), FullBrake / KQ_ModHandler::HelperScale, 1e-3f);
}

TEST_F(Mods, FiveStatPurchasesReachTheFullValueAndASixthChargesNothing) {
    // Member pointers name the level getter, the vehicle's field and the panel's text for each
    // stat, so one loop body covers all three.
    struct Case {
        UpgradeClass kind;
        int32_t (KQ_ModApplier::*level)() const;
        float VehicleController::*stat;
        float full;
        Ref<Text> KQ_ModHandler::*text;
    };
    const Case cases[] = {
        {UpgradeClass::Speed, &KQ_ModApplier::speedLevel, &VehicleController::maxspeed, FullSpeed,
         &KQ_ModHandler::speedUpgradeLevel},
        {UpgradeClass::Handling, &KQ_ModApplier::handlingLevel, &VehicleController::steerHelperStrength,
         FullHandling, &KQ_ModHandler::handlingUpgradeLevel},
        {UpgradeClass::Brake, &KQ_ModApplier::brakeLevel, &VehicleController::brakeHelperStrength, FullBrake,
         &KQ_ModHandler::brakeUpgradeLevel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The cases share one store, so it is emptied to start each at level 0. Coins live there
        // too, which is why they are set only afterwards.
        Prefs().DeleteAll();
        OpenGarage();
        const int32_t price = upgradePrices[c.kind];
        // Five purchases and 7 coins over: for speed 500 * 5 + 7 = 2507. Ending on exactly 7 shows
        // that each of the five clicks charged the price once.
        SetCoins(price * 5 + 7);
        KQ_ModificationUpgrade* button = upgradeButtons[c.kind];
        for (int i = 1; i <= 5; ++i) {
            Click(button);
            EXPECT_EQ((Applier()->*c.level)(), i);
        }
        EXPECT_EQ(Coins(), 7);
        EXPECT_FLOAT_EQ(Vehicle()->*c.stat, c.full);
        EXPECT_TRUE(button->fullyUpgraded);
        EXPECT_EQ(LabelOf(button), "UPGRADED");
        EXPECT_FALSE(PlateShown(button));
        EXPECT_EQ((panel->*c.text)->GetText(), "5");

        // Enough coins for three more levels, so the sixth click is refused because of the level
        // and not for lack of money.
        SetCoins(price * 3);
        // The counter still holds the updates of earlier cases, so the check is against this
        // snapshot and not against 0.
        const int updates = coinUpdates;
        Click(button);
        EXPECT_EQ(Coins(), price * 3);
        EXPECT_EQ((Applier()->*c.level)(), 5);
        EXPECT_EQ(coinUpdates, updates);
        CloseGarage();
    }
}

TEST_F(Mods, AnUpgradeIsSavedWithTheCoinsAndComesBackWithTheVehicle) {
    OpenGarage();
    SetCoins(10000);
    Click(upgradeButtons[UpgradeClass::Speed]);
    Click(upgradeButtons[UpgradeClass::Speed]);
    Click(upgradeButtons[UpgradeClass::NOS]);
    // Two speed levels and the nitro cost 4000 together, leaving 6000, with one coin update for
    // each of the three purchases.
    EXPECT_EQ(Coins(), 10000 - 500 - 500 - 3000);
    EXPECT_EQ(coinUpdates, 3);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SpeedLevel("CityBike")), 2);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::NOS("CityBike")), 1);
    EXPECT_TRUE(Vehicle()->useNitro);
    EXPECT_EQ(panel->nosUpgradeLevel->GetText(), "ON");
    // A click on the bought extra charges nothing.
    Click(upgradeButtons[UpgradeClass::NOS]);
    EXPECT_EQ(Coins(), 6000);

    // The store is kept between the two calls, so whatever the new bike shows must have been
    // loaded from the saved keys.
    CloseGarage();
    OpenGarage();
    EXPECT_EQ(Applier()->speedLevel(), 2);
    // Level 2 of 5 is a fraction of 0.4: 120 + (170 - 120) * 0.4 = 140.
    EXPECT_FLOAT_EQ(Vehicle()->maxspeed, Math::Lerp(OwnSpeed, FullSpeed, 0.4f));
    EXPECT_TRUE(Vehicle()->useNitro);
}

TEST_F(Mods, AColourIsBoughtOnceAndPaintsOnTheNextClick) {
    OpenGarage();
    SetCoins(1000); // exactly Red's price
    KQ_ModificationColor* red = colourButtons[pickedColor::Red];
    EXPECT_EQ(LabelOf(red), "1000");
    EXPECT_TRUE(PlateShown(red));

    // The first click only buys. Having exactly the price must be enough, which leaves 0 coins.
    Click(red);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::OwnedColor("CityBike", "Red")), 1);
    EXPECT_EQ(BodyColour(), Color(0.8f, 0.8f, 0.8f, 1)); // bought, not yet painted
    EXPECT_EQ(LabelOf(red), "UNLOCKED");
    EXPECT_FALSE(PlateShown(red));

    // The balance is already 0, so this click can succeed only because painting with an owned
    // colour is free.
    Click(red);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(BodyColour(), Color::Red());
    EXPECT_EQ(Prefs().GetString(PrefKeys::BodyColor("CityBike")), "AAAAgD8AAAAAAAAAAAAAgD8=");

    // The colour was bought for this bike only.
    garage->Next();
    // The buttons show the state of the bike on display, so after Next a frame is run before the
    // label is read. Ownership is keyed by bike name, which is why the price is back.
    Frame();
    EXPECT_EQ(LabelOf(red), "1000");
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::OwnedColor("FastBike", "Red")));
    Click(red); // 0 coins: refused
    EXPECT_EQ(BodyColour(1), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::OwnedColor("FastBike", "Red")));
}

TEST_F(Mods, APriceOfZeroIsOwnedAtOnce) {
    OpenGarage();
    // Blue is priced 0; wheel 2 is priced 0 without being free in the catalogue.
    struct Case {
        Component* button;
        std::string key;
    };
    const Case cases[] = {
        {colourButtons[pickedColor::Blue], PrefKeys::OwnedColor("CityBike", "Blue")},
        {wheelButtons[2], PrefKeys::OwnedWheel("CityBike", 2)},
    };
    // No button has been clicked yet: opening the garage is enough to save ownership of items
    // priced 0 and to hide their price plates.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Prefs().GetInt(c.key), 1);
        EXPECT_EQ(LabelOf(c.button), "UNLOCKED");
        EXPECT_FALSE(PlateShown(c.button));
    }
    // The catalogue's free wheel counts as owned without a key.
    EXPECT_TRUE(wheelButtons[0]->unlocked);
    EXPECT_FALSE(Prefs().HasKey(PrefKeys::OwnedWheel("CityBike", 0)));
    // Taking ownership of free items is not a purchase, so no coin update is raised.
    EXPECT_EQ(coinUpdates, 0);
}

TEST_F(Mods, AWheelIsBoughtThenFittedAndSizesTheWheelColliders) {
    OpenGarage();
    // More than the price, so that 2500 - 2000 = 500 shows the exact charge and the next click can
    // be seen to cost nothing.
    SetCoins(2500);
    KQ_ModificationWheel* disc = wheelButtons[1];
    EXPECT_EQ(disc->wheelPrice(), 2000);
    Click(disc);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::OwnedWheel("CityBike", 1)), 1);
    // As with colours, buying and using are separate clicks; no wheel is selected until the second
    // one.
    EXPECT_FALSE(Applier()->HasSelectedWheel());

    Click(disc);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedWheel("CityBike")), 1);
    for (WheelCollider* wheel : Vehicle()->Wheels()) {
        // Stops the test here if a wheel is missing, because the next lines dereference the
        // pointer.
        ASSERT_TRUE(wheel);
        // The colliders were built with radius 0.33, so 0.4 shows that they took the size of the
        // fitted model.
        EXPECT_NEAR(wheel->radius, BiggerWheel, 1e-4f);
        EXPECT_TRUE(HasChild(wheel->gameObject, "WheelModel"));
    }
    // Another wheel replaces the fitted one.
    Click(wheelButtons[0]);
    // Exactly one child means the earlier model was removed, not left underneath the new one.
    for (WheelCollider* wheel : Vehicle()->Wheels())
        EXPECT_EQ(wheel->transform->ChildCount(), 1);
    EXPECT_NEAR(Vehicle()->Wheels()[0]->radius, WheelRadius, 1e-4f);

    CloseGarage();
    OpenGarage();
    // Wheel 0 is a real choice, so an index of 0 alone does not tell a fitted bike from a bare
    // one; HasSelectedWheel makes the difference.
    EXPECT_TRUE(Applier()->HasSelectedWheel());
    EXPECT_EQ(Applier()->wheelIndex, 0);
    EXPECT_TRUE(HasChild(Vehicle()->Wheels()[0]->gameObject, "WheelModel"));
}

TEST_F(Mods, TheSirenNeedsTwoHeadAndTwoBrakeLights) {
    struct Case {
        int headLights;
        bool made;
    };
    // Brake lights stay at 2 in both cases, so the single headlight alone decides whether the
    // siren can be made.
    for (const Case& c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.headLights);
        Prefs().DeleteAll();
        headLights = c.headLights;
        // A new capture per case starts its count at zero, and it is in place before the garage
        // opens so that nothing logged on the way is missed.
        Log::Capture log;
        OpenGarage();
        SetCoins(5000);
        KQ_ModificationUpgrade* siren = upgradeButtons[UpgradeClass::Siren];
        Click(siren);
        // The price is taken and the purchase recorded in both cases: 5000 - 2000 = 3000. Only the
        // making of the siren depends on the lights.
        EXPECT_EQ(Coins(), 3000);
        EXPECT_TRUE(Applier()->isSirenPurchased);
        EXPECT_EQ(log.Count(Log::Channel::Error, MissingLights), c.made ? 0 : 1);
        GameObject* bike = Applier()->gameObject;
        EXPECT_EQ(HasChild(bike, "Front Siren Lights"), c.made);
        EXPECT_EQ(HasChild(bike, "Rear Siren Lights"), c.made);
        EXPECT_EQ(panel->sirenUpgradeLevel->GetText(), c.made ? "ON" : "OFF");
        // A result of -1 means the key was never written. The attached state is saved only once a
        // siren exists, apart from the purchase.
        EXPECT_EQ(Prefs().GetInt(PrefKeys::SirenAttached("CityBike"), -1), c.made ? 1 : -1);

        // Further clicks switch a made siren off and on, free; without one they change nothing.
        Click(siren);
        EXPECT_EQ(Coins(), 3000);
        EXPECT_EQ(panel->sirenUpgradeLevel->GetText(), "OFF");
        EXPECT_EQ(Applier()->SirenShown(), false);
        EXPECT_EQ(Prefs().GetInt(PrefKeys::SirenAttached("CityBike"), -1), c.made ? 0 : -1);
        Click(siren);
        EXPECT_EQ(panel->sirenUpgradeLevel->GetText(), c.made ? "ON" : "OFF");
        EXPECT_EQ(Coins(), 3000);
        CloseGarage();
    }
}

TEST_F(Mods, TheSirenLampsSitBesideTheLights) {
    OpenGarage();
    SetCoins(2000);
    Click(upgradeButtons[UpgradeClass::Siren]);
    KQ_ModApplier* applier = Applier();
    ASSERT_TRUE(applier->attachedFrontSiren);
    // The attached group is a holder; its first child is the copy of the siren template, and the
    // two lamps are that copy's children.
    Transform* siren = applier->attachedFrontSiren->transform.GetChild(0);
    ASSERT_TRUE(siren);
    ASSERT_EQ(siren->ChildCount(), 2);
    // The headlights are at x = -0.1 and 0.1: the lamps a quarter of a unit further out.
    const Vector3 bike = applier->transform->Position();
    // The left headlight is at -0.1, and a quarter further out gives -0.35. Positions are world
    // positions, so the bike's own is subtracted first.
    EXPECT_NEAR(siren->GetChild(0)->Position().x - bike.x, -0.35f, 1e-4f);
    EXPECT_NEAR(siren->GetChild(1)->Position().x - bike.x, 0.35f, 1e-4f);
    EXPECT_NEAR(siren->GetChild(0)->Position().z - bike.z, 0.6f, 1e-4f);
    // The rear group faces backwards, at the brake lights.
    Transform* rear = applier->attachedRearSiren->transform.GetChild(0);
    // The bike faces along positive z, so a forward of -1 in z means the group is turned right
    // round.
    EXPECT_NEAR(rear->Forward().z, -1.f, 1e-4f);
    EXPECT_NEAR(rear->GetChild(0)->Position().z - bike.z, -0.6f, 1e-4f);
}

TEST(SavedColour, EveryPaintSurvivesTheRoundTripAndRedHasItsKnownBlock) {
    for (int i = 0; i < KQ_ModificationColor::ColourCount; ++i) {
        const Vector4 paint = *KQ_ModificationColor::ColourOf(static_cast<pickedColor>(i));
        const std::string block = SavedColour::Encode(paint);
        // Four floats take 16 bytes, and one leading byte tells the type of the block. Those 17
        // bytes make six base64 groups of four characters, which is 24.
        EXPECT_EQ(block.size(), 24u);
        const std::optional<Vector4> back = SavedColour::Decode(block);
        ASSERT_TRUE(back) << block;
        // Compared exactly, with no tolerance: the floats must come back unchanged, or saving and
        // loading again could shift a paint.
        EXPECT_EQ(*back, paint);
    }
    EXPECT_EQ(SavedColour::Encode(*KQ_ModificationColor::ColourOf(pickedColor::Red)),
              "AAAAgD8AAAAAAAAAAAAAgD8=");
    // Padding may be left off.
    EXPECT_EQ(SavedColour::Decode("AAAAgD8AAAAAAAAAAAAAgD8"), Vector4(1, 0, 0, 1));
}

TEST(SavedColour, ABlockThatIsNotFourFloatsIsRefused) {
    // The samples break different rules: the alphabet, the length, the type byte, the value of a
    // component and the grouping. A block that breaks any one must give no colour at all, not a
    // partly filled one.
    const char* blocks[] = {
        "",
        "not base64!",
        "AAAAgD8AAAAAAAAAAA==",     // three floats
        "AQAAgD8AAAAAAAAAAAAAgD8=", // the first byte says the block is not of floats
        "AAAAwH8AAAAAAAAAAAAAgD8=", // red is not a number
        "AAAAgD8AAAAAAAAAAAAAg",    // a group cut short
    };
    for (const char* block : blocks)
        EXPECT_FALSE(SavedColour::Decode(block)) << block;
}

TEST_F(Mods, BadSavedDataIsLoggedAndTheGarageStillOpens) {
    const std::string bike = "CityBike";
    // Planted before OpenGarage, because levels are read when the bike is displayed. 99 is above
    // the range 0 to 5 and is taken as 5; -4 is below it and is taken as 0.
    Prefs().SetInt(PrefKeys::SpeedLevel(bike), 99);
    Prefs().SetInt(PrefKeys::HandlingLevel(bike), -4);
    Prefs().SetString(PrefKeys::BodyColor(bike), "@@garbage@@");
    Prefs().SetInt(PrefKeys::SelectedWheel(bike), 7);
    // Neither 0 nor 1, and it must not count as a purchase.
    Prefs().SetInt(PrefKeys::Siren(bike), 2);
    // Belongs to the second bike, so it has its effect only after Next at the end of the test.
    Prefs().SetInt(PrefKeys::BodyColor("FastBike"), 5); // a colour saved as a number
    Log::Capture log;
    // Has to be added before OpenGarage, since BuildPanel creates the paint buttons from this map.
    colourPrices[static_cast<pickedColor>(12)] = 100; // a paint button past the colour list
    OpenGarage();

    KQ_ModApplier* applier = Applier();
    EXPECT_EQ(applier->speedLevel(), 5);
    EXPECT_EQ(applier->handlingLevel(), 0);
    EXPECT_FLOAT_EQ(Vehicle()->maxspeed, FullSpeed);
    EXPECT_EQ(BodyColour(), Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_FALSE(applier->HasSelectedWheel());
    EXPECT_FALSE(applier->isSirenPurchased);
    for (const char* line : {"SpeedLevel = 99", "HandlingLevel = -4", "CityBikeBodyColor is not a colour",
                             "CityBikeSelectedWheel = 7 names no wheel"})
        EXPECT_EQ(log.Count(Log::Channel::Error, line), 1) << line;
    // The wheel key is kept for a later catalogue; the damaged values are replaced by sane ones.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SelectedWheel(bike)), 7);
    // The corrected level is written back, so the store holds 5 from now on and not 99.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::SpeedLevel(bike)), 5);

    SetCoins(1000);
    Click(colourButtons[static_cast<pickedColor>(12)]);
    // 1000 coins would cover the price of 100, so an unchanged balance shows that the unknown
    // colour is refused before anything is charged.
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "paint 12 is not one of the 10 colours"));
    // The catalogue has wheels 0 to 2, so 3 is the first index past its end.
    panel->ChangeWheels(3);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "ChangeWheels(3) names no wheel"));

    garage->Next();
    Frame();
    // A colour key holding a number is treated like an unreadable one: the bike falls back to the
    // default body colour.
    EXPECT_EQ(BodyColour(1), Color(0.8f, 0.8f, 0.8f, 1));
}

TEST_F(Mods, TheTabsShowOneContentAndMarkTheirButton) {
    OpenGarage();
    // Content and button marking are two separate calls, each choosing its target by the name of a
    // panel field.
    panel->ChooseClassNamed("wheelClass");
    panel->CheckButtonColorsNamed("rimButton");
    EXPECT_FALSE(panel->colorClass->ActiveSelf());
    EXPECT_TRUE(panel->wheelClass->ActiveSelf());
    EXPECT_FALSE(panel->upgradesClass->ActiveSelf());
    EXPECT_EQ(panel->rimButton->GetComponent<Image>()->color, KQ_ModHandler::ActiveTabColor);
    EXPECT_EQ(panel->bodyPaintButton->GetComponent<Image>()->color, Vector4(0.2f, 0.3f, 0.4f, 1));

    panel->CheckButtonColorsNamed("upgradeButton");
    // The tab left behind gets back the colour it had when the panel was built, so a tab's own
    // look survives being selected.
    EXPECT_EQ(panel->rimButton->GetComponent<Image>()->color, Vector4(0.2f, 0.3f, 0.4f, 1));
    EXPECT_EQ(panel->upgradeButton->GetComponent<Image>()->color, KQ_ModHandler::ActiveTabColor);
}

} // namespace
