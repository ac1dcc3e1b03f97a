/*
 * Builds a small garage scene from plain fields and keeps pointers to the parts a test wants to
 * press or read. The constructor registers the shared settings, catalogue and wheels and starts
 * counting coin updates; OpenGarage then builds bikes and panel from the public fields inside one
 * engine batch, spawns the bike on display and runs a frame. Click and Frame step the engine, so a
 * test can check results as soon as they return. CloseGarage drops the scene but leaves the
 * preferences alone, so a second OpenGarage loads what the first one saved.
 */
#pragma once
// A garage with customisable bikes, headless: two carousel bikes (each with a painted body,
// four wheels, head and brake lights and a KQ_ModApplier), a wheel catalogue of three, a
// siren template, the data container and a customisation panel with every kind of button,
// over a fresh store in memory. Set the public choices before calling OpenGarage.

#include "core/CoreFixture.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "core/SoundKit.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_MainMenuHandler.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_ModHandler.h"
#include "garage/KQ_ModificationColor.h"
#include "garage/KQ_ModificationUpgrade.h"
#include "garage/KQ_ModificationWheel.h"
#include "garage/KQ_Wheels.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLight.h"
#include "platform/vehicle/WheelCollider.h"

#include <map>
#include <string>
#include <vector>

struct ModsFixture : CoreFixture {
    // Choices for the garage OpenGarage builds.
    std::vector<std::string> bikeNames{"CityBike", "FastBike"};
    // Lamp counts for each bike BuildBike makes. The siren test lowers headLights to 1 before
    // opening the garage, since a later change would not reach bikes already built.
    int headLights = 2, brakeLights = 2;
    // BuildPanel makes one paint button per entry, so adding an entry before OpenGarage adds a
    // button. A price of 0 makes the colour owned as soon as it is displayed.
    std::map<pickedColor, int32_t> colourPrices{{pickedColor::Red, 1000}, {pickedColor::Blue, 0}};
    std::map<UpgradeClass, int32_t> upgradePrices{{UpgradeClass::Speed, 500}, {UpgradeClass::Handling, 400},
                                                  {UpgradeClass::Brake, 300}, {UpgradeClass::Siren, 2000},
                                                  {UpgradeClass::NOS, 3000},  {UpgradeClass::Turbo, 3500}};
    // The bikes' own values and what level 5 reaches.
    static constexpr float OwnSpeed = 120, OwnHandling = 0.6f, OwnBrake = 0.5f;
    // Reached at level 5, with the levels between spread evenly: speed level 2 is two fifths of
    // the way from 120 to 170, which is 140.
    static constexpr float FullSpeed = 170, FullHandling = 0.9f, FullBrake = 1.f;
    // Serves both as collider radius and as the height of the wheel's centre above the bike's
    // origin, so a bike standing on the floor has its origin at floor level.
    static constexpr float WheelRadius = 0.33f;
    static constexpr float BiggerWheel = 0.4f; // the radius of catalogue wheel 1

    std::shared_ptr<TemplateSettings> settings = std::make_shared<TemplateSettings>();
    std::shared_ptr<VehicleCatalogue> catalogue = std::make_shared<VehicleCatalogue>();
    std::shared_ptr<KQ_Wheels> wheels = std::make_shared<KQ_Wheels>();
    Data_Container* data = nullptr;
    // Set by OpenGarage and not reset by CloseGarage, so this pointer and the panel below are
    // usable only between the two calls.
    KQ_MainMenuHandler* garage = nullptr;
    KQ_ModHandler* panel = nullptr;
    std::map<pickedColor, KQ_ModificationColor*> colourButtons;
    std::vector<KQ_ModificationWheel*> wheelButtons;
    std::map<UpgradeClass, KQ_ModificationUpgrade*> upgradeButtons;
    // Runs on for the whole test and is not reset by CloseGarage. A test that opens the garage
    // several times must compare against a count taken earlier.
    int coinUpdates = 0;

    static Prefab WheelModel(const std::string& name, float radius) {
        // The name and radius are captured by value because the prefab runs this function later,
        // when the parameters of WheelModel are gone.
        return Prefab(name, [name, radius] {
            GameObject* wheel = GameObject::Create(name);
            // The cylinder lies along X, the bike's sideways axis, so it stands like a wheel on
            // its axle. Its radius is what the wheel colliders are expected to take over once the
            // model is fitted.
            wheel->AddComponent<MeshRenderer>(MeshBuilder::Cylinder(radius, 0.06f, 12, Axis::X),
                                              Material::Create(name, Color::Black()));
            return wheel;
        });
    }

    ModsFixture() {
        settings->_defaultBodyColor = Vector4(0.8f, 0.8f, 0.8f, 1);
        // The order of the two lamps matters: the siren test expects child 0 on the negative x
        // side and child 1 on the positive side.
        settings->attachableSiren = Prefab("Siren", [] {
            GameObject* siren = GameObject::Create("Siren");
            GameObject::Create("RedLamp", &siren->transform);
            GameObject::Create("BlueLamp", &siren->transform);
            return siren;
        });
        // 0 free from the start, 1 for sale (and bigger), 2 priced 0.
        wheels->wheels = {{WheelModel("Spoked", WheelRadius), true, 0},
                          {WheelModel("Disc", BiggerWheel), false, 2000},
                          {WheelModel("Gift", WheelRadius), false, 0}};
        TemplateSettings::SetInstance(settings);
        VehicleCatalogue::SetInstance(catalogue);
        KQ_Wheels::SetInstance(wheels);
        MakeSoundManager(engine);
        data = GameObject::Create("Data")->AddComponent<Data_Container>();
        data->onCoinsUpdate.Add([this] { ++coinUpdates; });
    }
    // The instances are global, so they are cleared here to keep one test's settings, catalogue
    // and wheels from reaching the next.
    ~ModsFixture() override {
        TemplateSettings::SetInstance(nullptr);
        VehicleCatalogue::SetInstance(nullptr);
        KQ_Wheels::SetInstance(nullptr);
    }

    GameObject* BuildBike(const std::string& name) {
        GameObject* bike = GameObject::Create(name);
        // Starts two units up, away from the floor, so that a final height of 0 shows that the
        // garage set the bike down.
        bike->transform.SetPosition({0, 2, 0});
        bike->AddComponent<Rigidbody>()->isKinematic = true;
        auto* vehicle = bike->AddComponent<VehicleController>();
        vehicle->maxspeed = OwnSpeed;
        vehicle->steerHelperStrength = OwnHandling;
        vehicle->brakeHelperStrength = OwnBrake;
        GameObject* body = GameObject::Create("Body", &bike->transform);
        // Painted blue on purpose: the default body colour is a light grey, so a test can tell
        // that the garage has repainted the bike.
        auto* paint = body->AddComponent<MeshRenderer>(MeshBuilder::Box({0.2f, 0.5f, 1}),
                                                       Material::Create("paint", Color::Blue()));
        for (const char* wheel : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
            GameObject* w = GameObject::Create(wheel, &bike->transform);
            w->transform.SetLocalPosition({0, WheelRadius, 0});
            w->AddComponent<WheelCollider>()->radius = WheelRadius;
        }
        // Head lights come first, at the front (z 0.6), then brake lights at the back (z -0.6),
        // with even i on the left and odd i on the right. With 2 and 2, lamps 0 and 1 are the
        // front pair at x -0.1 and 0.1, and lamps 2 and 3 the rear pair.
        for (int i = 0; i < headLights + brakeLights; ++i) {
            GameObject* lamp = GameObject::Create("Lamp", &bike->transform);
            lamp->transform.SetLocalPosition({i % 2 ? 0.1f : -0.1f, 0.9f, i < headLights ? 0.6f : -0.6f});
            lamp->AddComponent<VehicleLight>()->kind =
                i < headLights ? VehicleLight::Kind::HeadLight : VehicleLight::Kind::BrakeLight;
        }
        auto* applier = bike->AddComponent<KQ_ModApplier>();
        applier->bodyRenderer = paint;
        applier->maxUpgradeSpeed = FullSpeed;
        applier->maxUpgradeHandling = FullHandling;
        applier->maxUpgradeBrake = FullBrake;
        return bike;
    }

    // A button whose first text sits on a price plate, as the panel's are.
    template <typename T> T* PricedButton(Transform* parent, const std::string& name) {
        // The plate has to stay the button's first child and hold its only text, because
        // PlateShown looks at child 0 and LabelOf takes the first text found.
        GameObject* button = GameObject::Create(name, parent);
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        GameObject* plate = GameObject::Create("Price", &button->transform);
        plate->AddComponent<Image>();
        GameObject::Create("PriceLabel", &plate->transform)->AddComponent<Text>();
        auto* kind = button->AddComponent<T>();
        // Bound by name, so a type used for T must offer an operation called OnClick. Click then
        // takes the same route as a press on the panel.
        button->GetComponent<Button>()->BindOperation(kind, "OnClick");
        return kind;
    }

    void BuildPanel() {
        GameObject* root = GameObject::Create("ModPanel");
        panel = root->AddComponent<KQ_ModHandler>();
        panel->colorClass = GameObject::Create("Paint", &root->transform);
        panel->wheelClass = GameObject::Create("Wheels", &root->transform);
        panel->upgradesClass = GameObject::Create("Upgrades", &root->transform);
        // Member pointers let one loop fill several fields of the panel; a new tab, bar or level
        // text only needs adding to its list.
        for (auto field :
             {&KQ_ModHandler::bodyPaintButton, &KQ_ModHandler::rimButton, &KQ_ModHandler::upgradeButton}) {
            GameObject* tab = GameObject::Create("Tab", &root->transform);
            // The idle colour of a tab. The tab test expects exactly this value back when another
            // tab is chosen.
            tab->AddComponent<Image>()->color = Vector4(0.2f, 0.3f, 0.4f, 1);
            panel->*field = tab->AddComponent<Button>();
        }
        for (auto field :
             {&KQ_ModHandler::speedBar, &KQ_ModHandler::handlingBar, &KQ_ModHandler::brakeBar,
              &KQ_ModHandler::maxSpeedBar, &KQ_ModHandler::maxHandlingBar, &KQ_ModHandler::maxBrakeBar})
            panel->*field = GameObject::Create("Bar", &root->transform)->AddComponent<Slider>();
        for (auto field : {&KQ_ModHandler::speedUpgradeLevel, &KQ_ModHandler::handlingUpgradeLevel,
                           &KQ_ModHandler::brakeUpgradeLevel, &KQ_ModHandler::sirenUpgradeLevel,
                           &KQ_ModHandler::nosUpgradeLevel, &KQ_ModHandler::turboUpgradeLevel})
            panel->*field = GameObject::Create("Level", &root->transform)->AddComponent<Text>();
        for (const auto& [colour, price] : colourPrices) {
            auto* button = PricedButton<KQ_ModificationColor>(&panel->colorClass->transform,
                                                              KQ_ModificationColor::NameOf(colour));
            button->_pickedColor = colour;
            button->colorPrice = price;
            colourButtons[colour] = button;
        }
        // Matches the three catalogue wheels. Buttons are pushed in index order, so
        // wheelButtons[i] is the button for wheel i.
        for (int32_t i = 0; i < 3; ++i) {
            auto* button = PricedButton<KQ_ModificationWheel>(&panel->wheelClass->transform, "Wheel");
            button->wheelIndex = i;
            wheelButtons.push_back(button);
        }
        for (const auto& [kind, price] : upgradePrices) {
            auto* button = PricedButton<KQ_ModificationUpgrade>(&panel->upgradesClass->transform, "Upgrade");
            button->upgradeClass = kind;
            button->upgradePrice = price;
            button->priceLabel = button->gameObject->GetComponentInChildren<Text>(true);
            upgradeButtons[kind] = button;
        }
    }

    // Builds the garage and the panel and shows the first bike, as the vehicle selection does.
    void OpenGarage() {
        // One catalogue entry per bike, so that the catalogue and the garage's createdCars have
        // the same length.
        catalogue->cars.assign(bikeNames.size(), Cars{});
        // Fields such as prices, wheel indices and panel references are filled in after
        // AddComponent, and all of that is done before the batch ends.
        engine.BeginBatch();
        garage = GameObject::Create("GarageHandler")->AddComponent<KQ_MainMenuHandler>();
        for (const std::string& name : bikeNames)
            garage->createdCars.push_back(BuildBike(name));
        GameObject* floor = GameObject::Create("Floor");
        // The box is one unit thick and centred at y -0.5, which puts its top at exactly 0.
        floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
        floor->transform.SetPosition({0, -0.5f, 0});
        BuildPanel();
        engine.EndBatch();
        garage->SpawnCar();
        Frame();
    }

    // Drops the garage and the panel, as leaving the scene does.
    void CloseGarage() {
        // Spares the data container, which carries the coinUpdates listener, and the sound
        // manager, both made once in the constructor. Any other root goes, including one a test
        // created itself.
        for (GameObject* root : engine.RootObjects())
            if (root != data->gameObject && !root->GetComponent<SoundManager>()) engine.Destroy(root);
        // These hold raw pointers to buttons just destroyed. The vector matters most: BuildPanel
        // appends to it, so without the clear wheelButtons[0] would still be the old button after
        // reopening.
        colourButtons.clear();
        wheelButtons.clear();
        upgradeButtons.clear();
        Frame();
    }

    void Frame() { engine.Step(1.f / 60); }
    // Accepts any component on the button's object, so the typed buttons can be passed directly.
    // The frame afterwards lets the panel catch up before the test reads it.
    void Click(Component* button) {
        button->gameObject->GetComponent<Button>()->Press();
        Frame();
    }
    // The index is the place in the carousel: with the default names 0 is CityBike and 1 is
    // FastBike. Call it only while the garage is open.
    KQ_ModApplier* Applier(int index = 0) {
        return garage->currentModAppliers[static_cast<size_t>(index)].Get();
    }
    VehicleController* Vehicle(int index = 0) {
        return garage->currentCarControllers[static_cast<size_t>(index)].Get();
    }
    Color BodyColour(int index = 0) { return Applier(index)->bodyRenderer->GetMaterials()[0]->GetColor(); }
    // Writes the store directly and raises no coin update, so coinUpdates counts purchases and not
    // the money a test hands out.
    void SetCoins(int32_t coins) { Prefs().SetInt(PrefKeys::Currency, coins); }
    int32_t Coins() { return Prefs().GetInt(PrefKeys::Currency); }
    static std::string LabelOf(Component* button) {
        return button->gameObject->GetComponentInChildren<Text>(true)->GetText();
    }
    // The plate's object stays in place after a purchase; what counts as shown is whether its
    // image is enabled.
    static bool PlateShown(Component* button) {
        return button->gameObject->transform.GetChild(0)->gameObject->GetComponent<Image>()->IsEnabled();
    }
};
