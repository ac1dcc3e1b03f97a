/*
 * Shared ground for the garage tests. The constructor installs the settings and the catalogue and
 * makes the sound manager and the data container; a test then calls BuildGarage, or OpenGarage to
 * go on to the first bike. `bikes` has to be changed before that call, because the carousel and
 * the catalogue are filled from it. Coins and ownership are read from the saved keys, so the tests
 * see what was stored and not what the garage holds in memory.
 */
#pragma once
// A garage built the way its scene builds it, headless: three carousel bikes (one free, two for
// sale), the menus, lock overlays and buttons, the coin text, the sound manager and the data
// container, over a fresh store in memory.

#include "core/CoreFixture.h"
#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "core/SoundKit.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_MainMenuHandler.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

#include <string>
#include <vector>

// Stands in for the loading screen's loader: remembers the ride scene it was handed.
struct FakeSceneLoader : Component {
    PR_COMPONENT(FakeSceneLoader, Component)
public:
    // The starting value shows that no scene has been handed over yet.
    std::string sceneName = "(unset)";
    void SetSceneName(std::string name) { sceneName = std::move(name); }
};
PR_DESCRIBE(FakeSceneLoader) {
    // Registered under its name, so the call can be made without knowing this type.
    type.Operation("SetSceneName", &FakeSceneLoader::SetSceneName);
}

struct GarageFixture : CoreFixture {
    struct Bike {
        std::string name;
        int32_t price;
        // The catalogue's own flag: it makes a bike owned whatever its price. StreetBike has it
        // false and becomes owned through its price of 0.
        bool unlocked;
    };
    std::vector<Bike> bikes{{"StreetBike", 0, false}, {"RoadBike", 1500, false}, {"RaceBike", 25000, false}};

    // Installed as the shared instances, so a test can change settings or catalogue entries
    // through these pointers even after the garage is built.
    std::shared_ptr<TemplateSettings> settings = std::make_shared<TemplateSettings>();
    std::shared_ptr<VehicleCatalogue> catalogue = std::make_shared<VehicleCatalogue>();
    SoundManager* sounds = nullptr;
    Data_Container* data = nullptr;
    KQ_MainMenuHandler* garage = nullptr;
    FakeSceneLoader* loader = nullptr;
    // Counts the container's coin notifications, which tells an announced change from a direct
    // write of the key.
    int coinUpdates = 0;

    GarageFixture() {
        // Both instances are in place before the first object is created, so whatever is created
        // can already look them up.
        TemplateSettings::SetInstance(settings);
        VehicleCatalogue::SetInstance(catalogue);
        sounds = MakeSoundManager(engine);
        data = GameObject::Create("Data")->AddComponent<Data_Container>();
        data->onCoinsUpdate.Add([this] { ++coinUpdates; });
    }
    ~GarageFixture() override {
        // The instances are static and would otherwise carry this test's settings and catalogue
        // into the next test.
        TemplateSettings::SetInstance(nullptr);
        VehicleCatalogue::SetInstance(nullptr);
    }

    // Builds the garage object with `bikes` in the carousel and the catalogue.
    KQ_MainMenuHandler* BuildGarage() {
        // Emptied first, as some tests build several garages: a second build would otherwise leave
        // 6 entries for 3 bikes, and entry i has to describe carousel position i.
        catalogue->cars.clear();
        for (const Bike& b : bikes) {
            Cars entry;
            entry.price = b.price;
            entry.unlocked = b.unlocked;
            catalogue->cars.push_back(entry);
        }
        // Everything up to EndBatch is wired before the garage's creation work runs, so that work
        // finds its bikes, menus and texts in place.
        engine.BeginBatch();
        GameObject* root = GameObject::Create("GarageHandler");
        garage = root->AddComponent<KQ_MainMenuHandler>();
        for (const Bike& b : bikes) {
            GameObject* bike = GameObject::Create(b.name);
            bike->AddComponent<Rigidbody>();
            bike->AddComponent<VehicleController>();
            garage->createdCars.push_back(bike);
            // The stat lists run parallel to createdCars, one value per bike. The three values
            // differ, so a bar fed from the wrong list shows up.
            garage->race.push_back(0.5f);
            garage->brake.push_back(0.25f);
            garage->handling.push_back(1.f);
        }
        // Each field gets an object of its own, so showing one panel says nothing about another,
        // although they share a name.
        for (auto field :
             {&KQ_MainMenuHandler::mainMenu, &KQ_MainMenuHandler::optionsMenu,
              &KQ_MainMenuHandler::optionsMenu_PP, &KQ_MainMenuHandler::carSelectionMenu,
              &KQ_MainMenuHandler::modsSelectionMenu, &KQ_MainMenuHandler::sceneSelectionMenu,
              &KQ_MainMenuHandler::creditsMenu, &KQ_MainMenuHandler::shopPanel, &KQ_MainMenuHandler::city,
              &KQ_MainMenuHandler::Garage, &KQ_MainMenuHandler::bike, &KQ_MainMenuHandler::nextButton,
              &KQ_MainMenuHandler::prevButton, &KQ_MainMenuHandler::selectCarButton,
              &KQ_MainMenuHandler::modCarPanel, &KQ_MainMenuHandler::twoWay, &KQ_MainMenuHandler::timeAttack,
              &KQ_MainMenuHandler::island, &KQ_MainMenuHandler::cityimage})
            garage->*field = GameObject::Create("Panel");
        // Two fields for one object: the vehicle menu is shown or hidden through either.
        garage->vahicelSelection = garage->carSelectionMenu;
        // Locked buttons: their button component starts disabled.
        for (auto field : {&KQ_MainMenuHandler::twoWayButton, &KQ_MainMenuHandler::timeAttackButton,
                           &KQ_MainMenuHandler::cityButton, &KQ_MainMenuHandler::islandButton}) {
            GameObject* button = GameObject::Create("LockedButton");
            button->AddComponent<Button>()->SetEnabled(false);
            garage->*field = button;
        }
        GameObject* buy = GameObject::Create("BuyButton");
        // Must stay the button's first child, since PriceShown reads child 0.
        GameObject::Create("Price", &buy->transform)->AddComponent<Text>();
        garage->buyCarButton = buy;
        GameObject* loading = GameObject::Create("LoadingScreen");
        loader = loading->AddComponent<FakeSceneLoader>();
        garage->loadingScreen = loading;
        garage->currency = GameObject::Create("Coins")->AddComponent<Text>();
        garage->raceFillBar = GameObject::Create("Race")->AddComponent<Image>();
        garage->brakeFillBar = GameObject::Create("Brake")->AddComponent<Image>();
        garage->handlingFillBar = GameObject::Create("Handling")->AddComponent<Image>();
        // Empty bars give the easing a known start.
        for (Image* bar :
             {garage->raceFillBar.Get(), garage->brakeFillBar.Get(), garage->handlingFillBar.Get()})
            bar->fillAmount = 0;
        engine.EndBatch();
        return garage;
    }

    // A garage showing its first vehicle, as the vehicle selection opens it.
    KQ_MainMenuHandler* OpenGarage() {
        BuildGarage();
        garage->EnableMenu(garage->carSelectionMenu.Get());
        // Spawning makes the displayed bike the current one; browsing with Next or Previous does
        // not.
        garage->SpawnCar();
        return garage;
    }

    // Writes the key directly, past the container, so it can store a negative balance and does not
    // add to coinUpdates.
    void SetCoins(int32_t coins) { Prefs().SetInt(PrefKeys::Currency, coins); }
    int32_t Coins() { return Prefs().GetInt(PrefKeys::Currency); }
    int ClickCount() { return Clicks(sounds); }
    // Looks at the object's own flag, not at its parents. An empty reference counts as not shown,
    // so a false result does not prove that the object exists.
    static bool Shown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }
    // False also when the object or its Button is missing.
    static bool ButtonEnabled(const Ref<GameObject>& object) {
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        return button && button->IsEnabled();
    }
    // Needs a built garage; the text is empty once the displayed bike is owned.
    std::string PriceShown() {
        return garage->buyCarButton->transform.GetChild(0)->gameObject->GetComponent<Text>()->GetText();
    }
    // Only a stored 1 counts as owned; a missing key does not.
    bool Owned(const std::string& bike) { return Prefs().GetInt(PrefKeys::Owned(bike)) == 1; }
};
