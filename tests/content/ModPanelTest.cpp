// The garage's customisation as the game builds it: the bikes of the vehicle list carry their
// appliers, and the panel's real buttons buy and fit paint, wheels and upgrades.

#include "content/garage/ModPanel.h"
#include "content/Assets.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_MainMenuHandler.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_ModHandler.h"
#include "garage/KQ_ModificationColor.h"
#include "garage/KQ_ModificationUpgrade.h"
#include "garage/KQ_ModificationWheel.h"
#include "garage/KQ_Wheels.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRendererBase.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelCollider.h"

#include <gtest/gtest.h>

namespace {

// Builds a small garage by hand, with a kinematic bike for each car of the catalogue and the
// customisation panel on a canvas, then drives it through button paths. A click goes through the
// UI system and is followed by one frame; the tests then compare the coins in the store, the
// applier and controller of the selected bike, and the panel's labels. The last test leaves the
// panel alone: it writes the saved choices first and spawns a bike that has to pick them up.
struct Customisation : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    KQ_MainMenuHandler* garage = nullptr;
    KQ_ModHandler* panel = nullptr;

    Customisation() {
        PreferenceStore::SetCurrent(store.get());
        Content::RegisterAssets();
        GameObject::Create("Data")->AddComponent<Data_Container>();
        // The batch spans the garage, its bikes and the panel, so createdCars and modCarPanel are
        // both filled in before it ends and before SpawnCar runs.
        engine.BeginBatch();
        garage = GameObject::Create("Garage")->AddComponent<KQ_MainMenuHandler>();
        for (const Cars& car : VehicleCatalogue::Instance().cars) {
            GameObject* bike = engine.Instantiate(car.playerCar);
            // The fixture builds no ground, so a kinematic body keeps the bike from falling while
            // frames are stepped.
            bike->GetComponent<Rigidbody>()->isKinematic = true;
            garage->createdCars.push_back(bike);
        }
        // The names Canvas and modCarPanel are part of the path that Click puts together; renaming
        // either object breaks every click.
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>()->Stretch();
        GameObject* place = GameObject::Create("modCarPanel", &canvas->transform);
        place->AddComponent<RectTransform>()->SetAnchored({1, 0.5f}, {330, 470}, {-185, -20});
        panel = ModPanel::Build(&place->transform);
        garage->modCarPanel = place;
        engine.EndBatch();
        garage->SpawnCar();
        Frame();
    }
    ~Customisation() override { PreferenceStore::SetCurrent(nullptr); }

    void Frame() { engine.Step(1.f / 60); }
    // A failed assertion here returns from this helper only, without stepping the frame. The
    // calling test runs on, so its later expectations may fail as a consequence; the first failure
    // names the path.
    void Click(const std::string& path) {
        ASSERT_TRUE(UiSystem::Get().Click("Canvas/modCarPanel/" + path)) << path;
        Frame();
    }
    int32_t Coins() { return store->GetInt(PrefKeys::Currency); }
    // Looks the applier up by carIndex on each call, as Bike does for the controller, so both
    // follow the garage's current selection.
    KQ_ModApplier* Applier() {
        return garage->currentModAppliers[static_cast<size_t>(garage->carIndex)].Get();
    }
    VehicleController* Bike() {
        return garage->currentCarControllers[static_cast<size_t>(garage->carIndex)].Get();
    }
};

TEST_F(Customisation, EveryBikeOfTheListCarriesItsApplierAndThePanelEveryButton) {
    ASSERT_FALSE(garage->createdCars.empty());
    for (const Ref<KQ_ModApplier>& applier : garage->currentModAppliers)
        EXPECT_TRUE(applier && applier->bodyRenderer);
    ASSERT_TRUE(panel);
    // Passing true counts inactive children as well, which matters because a page such as
    // upgradesClass is inactive while closed.
    EXPECT_EQ(panel->gameObject->GetComponentsInChildren<KQ_ModificationColor>(true).size(), 10u);
    EXPECT_EQ(panel->gameObject->GetComponentsInChildren<KQ_ModificationUpgrade>(true).size(), 6u);
    const auto wheels = panel->gameObject->GetComponentsInChildren<KQ_ModificationWheel>(true);
    EXPECT_GE(wheels.size(), 4u);
    // The panel must have one button for each wheel in the list, so a wheel added there needs its
    // button too.
    EXPECT_EQ(static_cast<int32_t>(wheels.size()), KQ_Wheels::Instance().Count());
    EXPECT_EQ(KQ_Wheels::Instance().Entry(0)->price, 0);
    // The loop runs over pointers to members, and panel->*bar reads that field of this panel; a
    // reference left unset by the build fails here.
    for (auto bar :
         {&KQ_ModHandler::speedBar, &KQ_ModHandler::handlingBar, &KQ_ModHandler::brakeBar,
          &KQ_ModHandler::maxSpeedBar, &KQ_ModHandler::maxHandlingBar, &KQ_ModHandler::maxBrakeBar})
        EXPECT_TRUE(panel->*bar);
    for (auto text : {&KQ_ModHandler::speedUpgradeLevel, &KQ_ModHandler::handlingUpgradeLevel,
                      &KQ_ModHandler::brakeUpgradeLevel, &KQ_ModHandler::sirenUpgradeLevel,
                      &KQ_ModHandler::nosUpgradeLevel, &KQ_ModHandler::turboUpgradeLevel})
        EXPECT_TRUE(panel->*text);
    // Every button takes the keyboard and gamepad focus.
    for (Button* button : panel->gameObject->GetComponentsInChildren<Button>(true))
        EXPECT_TRUE(button->navigable && button->interactable) << button->gameObject->GetName();
    // The bomb-mode bike is never customised.
    GameObject* bomb = engine.Instantiate(VehicleCatalogue::Instance().bombedVehicleForBombMode);
    EXPECT_FALSE(bomb->GetComponent<KQ_ModApplier>());
}

TEST_F(Customisation, TheRealButtonsBuyAndFitUpgradesPaintWheelsAndTheSiren) {
    // The balance runs through the whole test: 20000 less 500 for speed is 19500, less 2500 for
    // the siren is 17000, less 750 for the paint is 16250, and then the wheel's price comes off.
    // Reordering the purchases changes the expected sums.
    store->SetInt(PrefKeys::Currency, 20000);
    const float ownSpeed = Applier()->defMaxSpeed;

    Click("UpgradesTab");
    EXPECT_TRUE(panel->upgradesClass->ActiveSelf());
    EXPECT_EQ(panel->upgradeButton->GetComponent<Image>()->color, KQ_ModHandler::ActiveTabColor);
    Click("upgradesClass/SpeedUpgrade");
    EXPECT_EQ(Coins(), 19500);
    EXPECT_EQ(Applier()->speedLevel(), 1);
    EXPECT_GT(Bike()->maxspeed, ownSpeed);
    EXPECT_EQ(panel->speedUpgradeLevel->GetText(), "1");

    // The bikes have two head and two brake lamps: the siren is made and switched on.
    Click("upgradesClass/SirenUpgrade");
    EXPECT_EQ(Coins(), 17000);
    EXPECT_TRUE(Applier()->SirenShown());
    EXPECT_EQ(panel->sirenUpgradeLevel->GetText(), "ON");

    Click("upgradesClass/BackButton");
    EXPECT_FALSE(panel->upgradesClass->ActiveSelf());
    Click("PaintTab");
    Click("colorClass/RedPaint"); // bought
    Click("colorClass/RedPaint"); // painted
    EXPECT_EQ(Coins(), 16250);
    EXPECT_EQ(Applier()->bodyRenderer->GetMaterials()[0]->GetColor(), Color::Red());

    Click("WheelsTab");
    Click("wheelClass/Wheel1");
    // As with the paint, the first click buys and the second fits. The price is taken off once for
    // the two clicks, and the test reads it from the wheel list instead of fixing a number.
    Click("wheelClass/Wheel1");
    EXPECT_EQ(Coins(), 16250 - KQ_Wheels::Instance().Entry(1)->price);
    // The fallback of -1 tells a choice that was never saved from wheel 0, which is a valid index.
    EXPECT_EQ(store->GetInt(PrefKeys::SelectedWheel(Applier()->VehicleName()), -1), 1);
    // The fitted wheel turns with the bike's wheel and sizes its colliders.
    for (WheelCollider* wheel : Bike()->Wheels())
        EXPECT_NEAR(wheel->radius, 0.33f, 0.01f);
}

TEST_F(Customisation, ABikeSpawnedForARideTakesItsSavedCustomisation) {
    const Cars& car = VehicleCatalogue::Instance().cars.front();
    // The saved values are keyed by the prefab's name, so they have to be written under it before
    // the spawn.
    const std::string name = car.playerCar.Name();
    store->SetInt(PrefKeys::SpeedLevel(name), 5);
    store->SetString(PrefKeys::BodyColor(name), "AAAAgD8AAAAAAAAAAAAAgD8="); // red
    store->SetInt(PrefKeys::SelectedWheel(name), 3);
    store->SetInt(PrefKeys::Turbo(name), 1);
    VehicleController* bike = VehicleController::SpawnPlayerVehicle(
        car.playerCar, Vector3(0, 5, 0), Quaternion(1, 0, 0, 0), false, false, false);
    ASSERT_TRUE(bike);
    auto* applier = bike->GetComponent<KQ_ModApplier>();
    ASSERT_TRUE(applier);
    // No frame is stepped after the spawn, so the saved choices must already be applied when the
    // call returns. At level 5 the top speed is 40 above defMaxSpeed, which keeps the bike's own
    // value: a default of 60 would give 100.
    EXPECT_FLOAT_EQ(bike->maxspeed, applier->defMaxSpeed + 40);
    EXPECT_TRUE(bike->useTurbo);
    EXPECT_EQ(applier->bodyRenderer->GetMaterials()[0]->GetColor(), Color::Red());
    EXPECT_EQ(applier->wheelIndex, 3);
}

} // namespace
