#pragma once
// The garage: the one component of the "Garage" scene that owns its menus, the vehicle
// carousel, the coin display and the launch of a ride.
//
// Vehicles come from two lists that line up position by position: the carousel objects placed
// in the scene (`createdCars`) and VehicleCatalogue, which gives each position its price and
// an unlocked flag. A vehicle is owned when the key "<carousel object name>Owned" holds 1, so
// carousel object names must stay the same between versions.
//
// Two of the four ride modes (two-way, time attack) and two of the three environments (city,
// island) cost 10000 coins to unlock. Every purchase and unlock takes the coins and grants the
// item in one store transaction, and an item already owned is never charged again.
//
// A ride starts from the environment menu: SelectScene writes the chosen environment and
// vehicle, hands the ride scene's name to the loading screen (the "SetSceneName" operation of a
// component on `loadingScreen`) and shows it.
//
// The small panels (settings, shop, daily reward, quit, privacy policy) each open and close
// from one button; the sound switch turns the garage's ears and the sound manager off and on
// for as long as the garage lasts, and the quality stepper (`Counter`, 1 Low .. 3 High) saves
// "QualityLevel".

#include "platform/engine/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

class AudioSource;
class Image;
class KQ_ModApplier;
class Text;
class VehicleController;

class KQ_MainMenuHandler : public Component {
    PR_COMPONENT(KQ_MainMenuHandler, Component)
public:
    // What unlockMode and unlockEnv unlock.
    static constexpr int32_t UnlockPrice = 10000;
    // Ride modes as the ride reads "SelectedModeIndex".
    static constexpr int32_t ModeCount = 4;
    // Environments as "levelIndex" holds them: 2 island, 3 city, 4 desert.
    static constexpr int32_t FirstLevel = 2, LastLevel = 4;

    // The garage of the loaded scenes, found on first use; none without one.
    static KQ_MainMenuHandler* Instance();

    // The carousel: one object per vehicle, in VehicleCatalogue order.
    std::vector<Ref<GameObject>> createdCars;
    // The controller of the vehicle last shown by SpawnCar (Next and Previous keep it).
    Ref<VehicleController> currentCar;
    int32_t carIndex = 0;

    // Menus and backdrops.
    Ref<GameObject> mainMenu;
    Ref<GameObject> vahicelSelection;
    Ref<GameObject> optionsMenu;
    Ref<GameObject> optionsMenu_PP; // the settings when the image effects are in use
    Ref<GameObject> carSelectionMenu;
    Ref<GameObject> modsSelectionMenu;
    Ref<GameObject> sceneSelectionMenu;
    Ref<GameObject> creditsMenu;
    Ref<GameObject> shopPanel;
    Ref<GameObject> dailyRewardButton; // the daily-reward panel
    Ref<GameObject> quitPanel;
    Ref<GameObject> policyPanel;
    Ref<GameObject> loadingScreen; // carries the loader that takes the ride scene's name
    Ref<GameObject> city;          // backdrop of the main menu
    Ref<GameObject> Garage;        // backdrop of the vehicle selection
    Ref<GameObject> bike;          // showcase bike of the main menu

    // The carousel's arrows and the buy and select buttons; the buy button's child text shows
    // the price.
    Ref<GameObject> nextButton, prevButton;
    Ref<GameObject> buyCarButton, selectCarButton;
    Ref<GameObject> modCarPanel; // customisation, offered only for owned vehicles

    // Lock overlays and the buttons they cover.
    Ref<GameObject> twoWay, timeAttack;
    Ref<GameObject> twoWayButton, timeAttackButton;
    Ref<GameObject> island, cityimage;
    Ref<GameObject> cityButton, islandButton;

    // Stat bars of the vehicle on display and their values per carousel position, 0 to 1.
    Ref<Image> raceFillBar, brakeFillBar, handlingFillBar;
    std::vector<float> race, brake, handling;

    Ref<Text> currency; // the coin balance

    // The sound switch's marks and the quality stepper.
    Ref<GameObject> On_Tick, Off_Tick;
    int32_t Counter = 0; // 1 Low, 2 Medium, 3 High; beyond either end it moves on without effect
    Ref<Text> Quality_Text;
    Ref<AudioSource> mainMenuSoundtrack;
    // Filled at creation: one per carousel vehicle (none where the vehicle has no controller).
    std::vector<Ref<VehicleController>> currentCarControllers;
    // Each vehicle's customisation applier, filled likewise (none where the vehicle has none).
    std::vector<Ref<KQ_ModApplier>> currentModAppliers;

    // The carousel's buttons.
    void SpawnCar();
    void Next();
    void Previous();
    void BuyCar();
    void SelectCar();

    // Modes, environments and the menus.
    void unlockMode(int32_t num); // 0 two-way, 1 time attack
    void unlockEnv(int32_t num);  // 0 city, 1 island
    void EnableMenu(GameObject* activeMenu);
    // EnableMenu for a button: the menu named as its field ("mainMenu", "sceneSelectionMenu").
    void EnableMenuNamed(const std::string& menu);
    void SelectMode(int32_t _modeIndex);
    void SelectScene(int32_t levelIndex);
    void BackFromVehicleSelection();
    void BackFromModeSelection();
    void BackFromEnvSelection();

    // Outside links (LinkSettings): the maker's games on the store, this game's store page,
    // the privacy policy.
    void MoreGame();
    void RateUs();
    void PrivacyPolicy();
    // The small panels and switches.
    void OpenSettings();
    void closeSettings();
    void OpenShop();
    void openDailyReward();
    void backDailyReward();
    void OpenQuitPanel();
    void YesQuit();
    void NoQuit();
    void QuitGame();
    void AcceptPolicy();
    void DeclinePolicy();
    void SoundOn();
    void SoundOFF();
    void WatchVideoForCoins();
    void BestScores();
    // The stepper: 1 one step up, anything else one step down.
    void Quality(int32_t num);

    // Readable state.
    int32_t CarCount() const { return static_cast<int32_t>(createdCars.size()); }
    // Whether the vehicle on display is owned (false when the position holds none).
    bool DisplayedCarOwned() const;
    // The object name of `currentCar`, empty when none.
    std::string CurrentCarName() const;

    void Awake() override;
    void Update() override;

private:
    struct UnlockEntry {
        const char* key;
        Ref<GameObject> KQ_MainMenuHandler::*overlay;
        Ref<GameObject> KQ_MainMenuHandler::*button;
    };
    static const UnlockEntry ModeUnlocks[2];
    static const UnlockEntry EnvUnlocks[2];

    void Click();
    // The carousel object at `index`, or none (logged once) when the position holds none.
    GameObject* CarAt(int32_t index) const;
    void ShowCar(int32_t index, bool shown);
    // Writes free and catalogue-unlocked vehicles owned and shows the buy or select button.
    void RefreshOwnership();
    void Unlock(const UnlockEntry& entry);
    // Hides the entry's overlay and enables its button when its key holds 1.
    void RestoreUnlock(const UnlockEntry& entry);
    GameObject* MenuNamed(const std::string& menu) const;
    // The ears on the garage's own object and the sound manager's object.
    void SwitchSound(bool on);
};
