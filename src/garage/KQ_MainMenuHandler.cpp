/*
 * Runs the garage: a vehicle carousel, the panels around it, purchases, and the choices a ride is
 * started with. carIndex is the shared position into createdCars, the vehicle catalogue and the
 * stat lists, so all of them must keep the same order. Awake hides every vehicle; after that the
 * carousel methods and EnableMenu show the one at carIndex. Purchases go through Data_Container,
 * while ownership, unlocks and selections are kept in the preference store. SelectMode and then
 * SelectScene save the choices, and SelectScene hands the scene name to the loading screen.
 */
#include "garage/KQ_MainMenuHandler.h"

#include "ads/ShowAdsController.h"
#include "core/Data_Container.h"
#include "core/LinkSettings.h"
#include "core/PrefKeys.h"
#include "core/Singleton.h"
#include "core/SoundManager.h"
#include "core/TemplateSettings.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_ModApplier.h"
#include "platform/app/Application.h"
#include "platform/app/OpenUrl.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

PR_DESCRIBE(KQ_MainMenuHandler) {
    type.Operation("SpawnCar", &KQ_MainMenuHandler::SpawnCar);
    type.Operation("Next", &KQ_MainMenuHandler::Next);
    type.Operation("Previous", &KQ_MainMenuHandler::Previous);
    type.Operation("BuyCar", &KQ_MainMenuHandler::BuyCar);
    type.Operation("SelectCar", &KQ_MainMenuHandler::SelectCar);
    type.Operation("unlockMode", &KQ_MainMenuHandler::unlockMode);
    type.Operation("unlockEnv", &KQ_MainMenuHandler::unlockEnv);
    type.Operation("EnableMenu", &KQ_MainMenuHandler::EnableMenuNamed);
    type.Operation("SelectMode", &KQ_MainMenuHandler::SelectMode);
    type.Operation("SelectScene", &KQ_MainMenuHandler::SelectScene);
    type.Operation("BackFromVehicleSelection", &KQ_MainMenuHandler::BackFromVehicleSelection);
    type.Operation("BackFromModeSelection", &KQ_MainMenuHandler::BackFromModeSelection);
    type.Operation("BackFromEnvSelection", &KQ_MainMenuHandler::BackFromEnvSelection);
    type.Operation("MoreGame", &KQ_MainMenuHandler::MoreGame);
    type.Operation("RateUs", &KQ_MainMenuHandler::RateUs);
    type.Operation("PrivacyPolicy", &KQ_MainMenuHandler::PrivacyPolicy);
    type.Operation("OpenSettings", &KQ_MainMenuHandler::OpenSettings);
    type.Operation("closeSettings", &KQ_MainMenuHandler::closeSettings);
    type.Operation("OpenShop", &KQ_MainMenuHandler::OpenShop);
    type.Operation("openDailyReward", &KQ_MainMenuHandler::openDailyReward);
    type.Operation("backDailyReward", &KQ_MainMenuHandler::backDailyReward);
    type.Operation("OpenQuitPanel", &KQ_MainMenuHandler::OpenQuitPanel);
    type.Operation("YesQuit", &KQ_MainMenuHandler::YesQuit);
    type.Operation("NoQuit", &KQ_MainMenuHandler::NoQuit);
    type.Operation("QuitGame", &KQ_MainMenuHandler::QuitGame);
    type.Operation("AcceptPolicy", &KQ_MainMenuHandler::AcceptPolicy);
    type.Operation("DeclinePolicy", &KQ_MainMenuHandler::DeclinePolicy);
    type.Operation("SoundOn", &KQ_MainMenuHandler::SoundOn);
    type.Operation("SoundOFF", &KQ_MainMenuHandler::SoundOFF);
    type.Operation("WatchVideoForCoins", &KQ_MainMenuHandler::WatchVideoForCoins);
    type.Operation("BestScores", &KQ_MainMenuHandler::BestScores);
    type.Operation("Quality", &KQ_MainMenuHandler::Quality);
    type.Property("carIndex", &KQ_MainMenuHandler::carIndex);
    type.Property("Counter", &KQ_MainMenuHandler::Counter);
    type.Property("carCount", &KQ_MainMenuHandler::CarCount);
    type.Property("displayedCarOwned", &KQ_MainMenuHandler::DisplayedCarOwned);
    type.Property("currentCar", &KQ_MainMenuHandler::CurrentCarName);
}

// The row number is the argument of unlockMode, so the order matters. Each row joins a saved key
// to the overlay and button it controls through member pointers, which lets Unlock and
// RestoreUnlock serve modes and environments alike.
const KQ_MainMenuHandler::UnlockEntry KQ_MainMenuHandler::ModeUnlocks[2] = {
    {PrefKeys::TwoWay, &KQ_MainMenuHandler::twoWay, &KQ_MainMenuHandler::twoWayButton},
    {PrefKeys::TimeAttack, &KQ_MainMenuHandler::timeAttack, &KQ_MainMenuHandler::timeAttackButton},
};
// Indexed by unlockEnv's argument, which is not the level number SelectScene takes: the city is 0
// here and 3 there.
const KQ_MainMenuHandler::UnlockEntry KQ_MainMenuHandler::EnvUnlocks[2] = {
    {PrefKeys::CityImage, &KQ_MainMenuHandler::cityimage, &KQ_MainMenuHandler::cityButton},
    {PrefKeys::Island, &KQ_MainMenuHandler::island, &KQ_MainMenuHandler::islandButton},
};

namespace {

// A reference that holds nothing is skipped, so a panel the scene leaves unset does not stop the
// rest of a menu change.
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The button component of a button object: clicks do nothing while it is disabled.
void EnableButton(const Ref<GameObject>& object) {
    if (GameObject* o = object.Get())
        if (Button* button = o->GetComponent<Button>()) button->SetEnabled(true);
}

// The buy button's price label, on a child of the button.
Text* PriceText(const Ref<GameObject>& buyButton) {
    GameObject* button = buyButton.Get();
    if (!button) return nullptr;
    // The search begins at the button's children and takes the first text found in child order, so
    // a text on the button object itself is passed over.
    for (Transform* child : button->transform.Children())
        if (Text* text = child->gameObject->GetComponentInChildren<Text>(true)) return text;
    return nullptr;
}

// A whole number of coins as the garage shows it: no separators, and never below 0.
std::string CoinsText(int32_t coins) {
    PR_REQUIRE_OR(coins >= 0, return "0", "the saved coin balance ", coins,
                  " is negative; it shows as 0 and buys nothing");
    return std::to_string(coins);
}

// The catalogue entry of a carousel position, or none (logged once).
const Cars* CatalogueEntry(int32_t index) {
    const std::vector<Cars>& cars = VehicleCatalogue::Instance().cars;
    PR_REQUIRE_OR(index >= 0 && index < static_cast<int32_t>(cars.size()), return nullptr,
                  "garage: the vehicle catalogue has no entry for carousel position ", index, " (it has ",
                  cars.size(), ")");
    // Points into the catalogue's own vector: use it at once and do not keep it across a change to
    // the list.
    return &cars[static_cast<size_t>(index)];
}

// A position without a value counts as 0, so its bar drains instead of stopping the update.
float StatAt(const std::vector<float>& values, int32_t index) {
    PR_REQUIRE_OR(index >= 0 && index < static_cast<int32_t>(values.size()), return 0.f,
                  "garage: a stat list has no value for carousel position ", index);
    return values[static_cast<size_t>(index)];
}

void MoveBar(const Ref<Image>& bar, const std::vector<float>& values, int32_t index) {
    // Closes 5% of the remaining gap per call. Towards 0.8 from 0 the bar goes to 0.04, then
    // 0.078, and slows as it gets near. The step is per frame, so the speed follows the frame
    // rate.
    if (Image* image = bar.Get()) image->fillAmount += (StatAt(values, index) - image->fillAmount) * 0.05f;
}

} // namespace

KQ_MainMenuHandler* KQ_MainMenuHandler::Instance() {
    // Awake does not register this component; the first call that finds an active one in the
    // loaded scenes does, and later calls reuse it.
    return RegisteredOrFound<KQ_MainMenuHandler>();
}

void KQ_MainMenuHandler::Awake() {
    Show(city, true);
    PreferenceStore& prefs = PreferenceStore::Current();
    // Written only when the key is missing, so a controller the player has chosen is kept.
    if (!prefs.HasKey(PrefKeys::ControllerType)) prefs.SetInt(PrefKeys::ControllerType, 0);
    // Time scale, listener volume and listener pause are not tied to this object, so they are put
    // back to normal here whatever the previous scene left in them.
    Time::SetTimeScale(1);
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);

    TemplateSettings& settings = TemplateSettings::Instance();
    if (!settings.mainMenuClips.empty()) {
        AudioSourceOptions music;
        music.name = "Main Menu Soundtrack";
        // Relies on an upper bound that is itself never drawn: with three clips the index is 0, 1
        // or 2. The emptiness test above keeps the range from being empty.
        music.clip = settings.mainMenuClips[static_cast<size_t>(
            Random::Range(0, static_cast<int>(settings.mainMenuClips.size())))];
        music.loop = true;
        music.playNow = true;
        // The soundtrack is exempt from the listener's pause and volume, so changing those does
        // not silence it.
        music.ignoreListenerPause = true;
        music.ignoreListenerVolume = true;
        music.group = AudioGroup::Music;
        mainMenuSoundtrack = AudioSourceFactory::Create(gameObject, music);
    }
    // Replaces the saved balance each time the garage wakes, whatever was spent before. It writes
    // the store directly, so Data_Container's change event is not involved.
    if (settings._1MMoneyForTesting) prefs.SetInt(PrefKeys::Currency, 1000000);

    // Every vehicle starts hidden; EnableMenu shows the one on display.
    currentCarControllers.assign(createdCars.size(), Ref<VehicleController>());
    // Both lists get the length of createdCars, so one index means the same vehicle in all three.
    // An empty position keeps its place and leaves empty references.
    currentModAppliers.assign(createdCars.size(), Ref<KQ_ModApplier>());
    for (size_t i = 0; i < createdCars.size(); ++i) {
        GameObject* car = createdCars[i].Get();
        PR_REQUIRE_OR(car, continue, "garage: carousel position ", i, " holds no vehicle");
        car->SetActive(false);
        // The vehicle has just been made inactive, so the search has to include inactive objects.
        currentCarControllers[i] = car->GetComponentInChildren<VehicleController>(true);
        currentModAppliers[i] = car->GetComponentInChildren<KQ_ModApplier>(true);
    }
}

// The bars chase the values at carIndex, so browsing needs no call to start them. The balance is
// read from the store every frame, which also shows writes that bypass Data_Container.
void KQ_MainMenuHandler::Update() {
    MoveBar(raceFillBar, race, carIndex);
    MoveBar(brakeFillBar, brake, carIndex);
    MoveBar(handlingFillBar, handling, carIndex);
    if (Text* text = currency.Get())
        text->SetText(CoinsText(PreferenceStore::Current().GetInt(PrefKeys::Currency, 0)));
}

// The sound manager drops the clip while its effects source is inactive, so callers need not ask
// whether sound is on.
void KQ_MainMenuHandler::Click() {
    SoundManager* sounds = SoundManager::Instance();
    PR_REQUIRE(sounds, "garage: there is no SoundManager for the button clicks");
    sounds->PlayOneShotClip(sounds->buttonClickClip);
}

// Gives none both for a position outside the carousel and for an empty one, and reports either;
// callers must test the result.
GameObject* KQ_MainMenuHandler::CarAt(int32_t index) const {
    PR_REQUIRE_OR(index >= 0 && index < CarCount(), return nullptr, "garage: carousel position ", index,
                  " is outside the carousel of ", CarCount());
    GameObject* car = createdCars[static_cast<size_t>(index)].Get();
    PR_REQUIRE_OR(car, return nullptr, "garage: carousel position ", index, " holds no vehicle");
    return car;
}

void KQ_MainMenuHandler::ShowCar(int32_t index, bool shown) {
    if (GameObject* car = CarAt(index)) car->SetActive(shown);
}

// Tests the range itself instead of using CarAt, so asking about a missing vehicle answers false
// without a report.
bool KQ_MainMenuHandler::DisplayedCarOwned() const {
    if (carIndex < 0 || carIndex >= CarCount()) return false;
    GameObject* car = createdCars[static_cast<size_t>(carIndex)].Get();
    return car && PreferenceStore::Current().GetInt(PrefKeys::Owned(car->GetName()), 0) == 1;
}

// SpawnCar sets currentCar; Next and Previous leave it alone. The name is that of the object
// carrying the vehicle controller, which may be a child of the carousel object, and is empty
// before the first spawn.
std::string KQ_MainMenuHandler::CurrentCarName() const {
    VehicleController* car = currentCar.Get();
    return car ? car->gameObject->GetName() : std::string();
}

// Makes the buttons match the saved ownership of the displayed vehicle; call it after every change
// of carIndex or ownership. Without a vehicle or a catalogue entry the buttons stay as they were.
void KQ_MainMenuHandler::RefreshOwnership() {
    GameObject* car = CarAt(carIndex);
    const Cars* entry = CatalogueEntry(carIndex);
    if (!car || !entry) return;
    PreferenceStore& prefs = PreferenceStore::Current();
    // Ownership is keyed by the object's name, not its position: reordering the carousel keeps it,
    // renaming a vehicle object loses it.
    const std::string key = PrefKeys::Owned(car->GetName());
    // Must come before the read below, which then sees a free vehicle as owned. The grant is
    // saved, so it stays if the catalogue later sets a price. An unowned vehicle priced 5000 skips
    // this and shows "5000" on the buy button.
    if (entry->price <= 0 || entry->unlocked) prefs.SetInt(key, 1);

    const bool owned = prefs.GetInt(key, 0) == 1;
    Text* price = PriceText(buyCarButton);
    if (price) price->SetText(owned ? std::string() : std::to_string(entry->price));
    Show(buyCarButton, !owned);
    Show(selectCarButton, owned);
    Show(modCarPanel, owned);
}

// Shows the vehicle at carIndex but hides no other, so a caller that moves carIndex must hide the
// old vehicle first, as BackFromVehicleSelection does.
void KQ_MainMenuHandler::SpawnCar() {
    Click();
    RefreshOwnership();
    GameObject* car = CarAt(carIndex);
    if (!car) return;
    car->SetActive(true);
    currentCar = car->GetComponentInChildren<VehicleController>(true);
}

void KQ_MainMenuHandler::Next() {
    Click();
    // At the last position only the click is heard. An empty carousel stops here too, since 0 is
    // not below -1.
    if (carIndex >= CarCount() - 1) return;
    // Hidden while carIndex still names it; after the increment the old vehicle would stay visible
    // beside the new one.
    ShowCar(carIndex, false);
    ++carIndex;
    ShowCar(carIndex, true);
    // With three vehicles, going from position 1 to 2 makes this true and hides the next button.
    const bool last = carIndex == CarCount() - 1;
    Show(nextButton, !last);
    Show(prevButton, true);
    RefreshOwnership();
}

// The mirror of Next: going from position 1 to 0 hides the previous button, and the next button
// returns because a vehicle now follows.
void KQ_MainMenuHandler::Previous() {
    Click();
    if (carIndex < 1) return;
    ShowCar(carIndex, false);
    --carIndex;
    ShowCar(carIndex, true);
    Show(prevButton, carIndex != 0);
    Show(nextButton, true);
    RefreshOwnership();
}

void KQ_MainMenuHandler::BuyCar() {
    GameObject* car = CarAt(carIndex);
    const Cars* entry = CatalogueEntry(carIndex);
    if (!car || !entry) return;
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE(data, "garage: there is no Data_Container to pay with");
    const std::string key = PrefKeys::Owned(car->GetName());
    // The ownership test and write run inside the spending transaction, so the payment and the
    // vehicle belong to the same change. A negative price is charged as 0, so a purchase cannot
    // add coins.
    const bool bought = data->SpendCoins(std::max(entry->price, 0), [&](StoreTransaction& t) {
        if (t.GetInt(key, 0) == 1)
            t.Cancel(); // owned already: nothing to pay for
        else
            t.SetInt(key, 1);
    });
    // A purchase that did not go through ends here, with the display unchanged.
    if (!bought) return;
    // Refreshes ownership from the store, which replaces the buy button with the select button and
    // opens the modification panel.
    SpawnCar();
    Click();
}

void KQ_MainMenuHandler::SelectCar() {
    // Saves the carousel position, not the vehicle's name, so reordering the carousel changes
    // which vehicle a saved choice means.
    PreferenceStore::Current().SetInt(PrefKeys::SelectedPlayerCarIndex, carIndex);
}

// Works in one direction: a saved 1 removes the overlay and enables the button, and any other
// value leaves both as they are. Repeating it is harmless, so every route to a menu can call it.
void KQ_MainMenuHandler::RestoreUnlock(const UnlockEntry& entry) {
    if (PreferenceStore::Current().GetInt(entry.key, 0) != 1) return;
    Show(this->*entry.overlay, false);
    EnableButton(this->*entry.button);
}

void KQ_MainMenuHandler::Unlock(const UnlockEntry& entry) {
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE(data, "garage: there is no Data_Container to pay with");
    data->SpendCoins(UnlockPrice, [&](StoreTransaction& t) {
        if (t.GetInt(entry.key, 0) == 1)
            t.Cancel(); // unlocked already: nothing to pay for
        else
            t.SetInt(entry.key, 1);
    });
    // Reads the saved flag instead of the spending result. One call therefore covers a new unlock
    // and an earlier one, and after a refused payment the overlay stays.
    RestoreUnlock(entry);
}

void KQ_MainMenuHandler::unlockMode(int32_t num) {
    Click();
    // Checked before num indexes the two-row table, where any other value would read outside it.
    PR_REQUIRE(num == 0 || num == 1, "garage: unlockMode(", num,
               ") names no mode (0 two-way, 1 time attack)");
    Unlock(ModeUnlocks[num]);
}

void KQ_MainMenuHandler::unlockEnv(int32_t num) {
    Click();
    PR_REQUIRE(num == 0 || num == 1, "garage: unlockEnv(", num, ") names no environment (0 city, 1 island)");
    Unlock(EnvUnlocks[num]);
}

// Names are matched exactly, including case and the spelling "vahicelSelection", since callers
// pass them as text. An unknown name and a menu the scene left unset both give none.
GameObject* KQ_MainMenuHandler::MenuNamed(const std::string& menu) const {
    const std::pair<const char*, const Ref<GameObject>*> menus[] = {
        {"mainMenu", &mainMenu},
        {"vahicelSelection", &vahicelSelection},
        {"optionsMenu", &optionsMenu},
        {"optionsMenu_PP", &optionsMenu_PP},
        {"carSelectionMenu", &carSelectionMenu},
        {"modsSelectionMenu", &modsSelectionMenu},
        {"sceneSelectionMenu", &sceneSelectionMenu},
        {"creditsMenu", &creditsMenu},
        {"shopPanel", &shopPanel},
        {"loadingScreen", &loadingScreen},
    };
    for (const auto& [name, field] : menus)
        if (menu == name) return field->Get();
    return nullptr;
}

void KQ_MainMenuHandler::EnableMenuNamed(const std::string& menu) {
    GameObject* shown = MenuNamed(menu);
    PR_REQUIRE(shown, "garage: EnableMenu(\"", menu, "\") names no menu of the garage");
    EnableMenu(shown);
}

// Switches to one menu and sets the scenery that goes with it. A missing menu is refused before
// anything is hidden, so a failed call leaves the current menu in place.
void KQ_MainMenuHandler::EnableMenu(GameObject* activeMenu) {
    PR_REQUIRE(activeMenu, "garage: EnableMenu was given no menu");
    ShowCar(carIndex, true);
    // vahicelSelection and shopPanel are not in this list, so a menu change leaves them as they
    // were unless one is the menu asked for.
    for (const Ref<GameObject>* menu :
         {&mainMenu, &optionsMenu, &optionsMenu_PP, &carSelectionMenu, &modsSelectionMenu,
          &sceneSelectionMenu, &creditsMenu, &loadingScreen})
        Show(*menu, false);
    // Comes after the hiding loop, because the requested menu is usually in that list and would be
    // hidden again.
    activeMenu->SetActive(true);

    // Saved unlocks are applied each time the menu is shown, so one bought earlier appears without
    // its own refresh.
    if (activeMenu == sceneSelectionMenu.Get())
        for (const UnlockEntry& entry : EnvUnlocks)
            RestoreUnlock(entry);
    if (activeMenu == mainMenu.Get()) {
        Show(bike, true);
        Show(city, true);
        Show(Garage, false);
    }
    // The street and its showcase bike give way to the garage room; the main menu branch above
    // does the reverse.
    if (activeMenu == vahicelSelection.Get()) {
        Show(bike, false);
        Show(city, false);
        Show(Garage, true);
    }
    if (activeMenu == modsSelectionMenu.Get()) {
        for (const UnlockEntry& entry : ModeUnlocks)
            RestoreUnlock(entry);
        Show(Garage, false);
    }
    // Either options menu may be asked for, but the post-processing setting picks the one that
    // stays. Asking for optionsMenu with effects on shows it above, then hides it here and shows
    // optionsMenu_PP.
    if (activeMenu == optionsMenu.Get() || activeMenu == optionsMenu_PP.Get()) {
        const bool effects = TemplateSettings::Instance().usePostProcessingImageEffects;
        Show(optionsMenu, !effects);
        Show(optionsMenu_PP, effects);
    }
    Click();
}

void KQ_MainMenuHandler::SelectMode(int32_t _modeIndex) {
    Click();
    // An unknown mode is refused before the write, so the saved mode stays valid and the mode menu
    // stays open.
    PR_REQUIRE(_modeIndex >= 0 && _modeIndex < ModeCount, "garage: SelectMode(", _modeIndex,
               ") names no ride mode (0 to 3)");
    PreferenceStore::Current().SetInt(PrefKeys::SelectedModeIndex, _modeIndex);
    EnableMenu(sceneSelectionMenu.Get());
    Click();
}

void KQ_MainMenuHandler::SelectScene(int32_t levelIndex) {
    static constexpr const char* RideScenes[] = {"island", "city", "desert"};
    Click();
    // An unknown environment would start whatever ride the loading screen last held.
    PR_REQUIRE(levelIndex >= FirstLevel && levelIndex <= LastLevel, "garage: SelectScene(", levelIndex,
               ") names no environment (2 island, 3 city, 4 desert)");
    // The environment and the vehicle are saved before the loading screen is touched, so both are
    // in the store before the ride scene can begin loading.
    PreferenceStore::Current().SetInt(PrefKeys::LevelIndex, levelIndex);
    SelectCar();
    GameObject* loading = loadingScreen.Get();
    PR_REQUIRE(loading, "garage: there is no loading screen to start the ride with");
    // The name must arrive before the screen is shown: its loader may begin as soon as it starts,
    // and would use the name it held before. Level 3 gives index 1, the "city" scene.
    loading->SendMessage("SetSceneName", std::string(RideScenes[levelIndex - FirstLevel]));
    EnableMenu(loading);
    Click();
}

void KQ_MainMenuHandler::BackFromVehicleSelection() {
    Click();
    // Back to the street: the room goes too, or its carousel bike would stand beside the
    // showcase bike.
    Show(city, true);
    Show(bike, true);
    Show(Garage, false);
    Show(modsSelectionMenu, false);
    Show(mainMenu, true);
    // The old vehicle is hidden before carIndex returns to 0; from position 2, vehicle 2 goes and
    // SpawnCar below shows vehicle 0. The range test comes first so that an empty carousel causes
    // no report here.
    if (carIndex >= 0 && carIndex < CarCount()) ShowCar(carIndex, false);
    carIndex = 0;
    Show(nextButton, true);
    SpawnCar();
    Show(carSelectionMenu, false);
}

void KQ_MainMenuHandler::BackFromModeSelection() {
    Click();
    Show(carSelectionMenu, true);
    Show(modsSelectionMenu, false);
    // EnableMenu hid the room when it opened the mode menu, so it has to be brought back by hand
    // here.
    Show(Garage, true);
}

void KQ_MainMenuHandler::BackFromEnvSelection() {
    // This way back does not pass through EnableMenu, so the saved mode unlocks are applied here.
    for (const UnlockEntry& entry : ModeUnlocks)
        RestoreUnlock(entry);
    Show(modsSelectionMenu, true);
    Show(sceneSelectionMenu, false);
}

void KQ_MainMenuHandler::MoreGame() {
    Application::OpenUrl(LinkSettings::DeveloperPage + LinkSettings::Instance().developerId);
    Click();
}

void KQ_MainMenuHandler::RateUs() {
    // Built from the running application's own identifier, so the page follows the build and needs
    // no setting.
    Application::OpenUrl(LinkSettings::StoreDetails + Application::Identifier());
    Click();
}

void KQ_MainMenuHandler::PrivacyPolicy() {
    Click();
    Application::OpenUrl(LinkSettings::Instance().privacyPolicyLink);
}

void KQ_MainMenuHandler::OpenSettings() {
    // Opens over whatever is showing, without EnableMenu's hiding, so closeSettings only has to
    // hide it again.
    Show(optionsMenu, true);
    Click();
}

void KQ_MainMenuHandler::closeSettings() {
    Show(optionsMenu, false);
    Click();
}

void KQ_MainMenuHandler::OpenShop() {
    Click();
    Show(shopPanel, true);
}

void KQ_MainMenuHandler::openDailyReward() {
    Click();
    // dailyRewardButton takes the main menu's place on the screen; backDailyReward swaps the two
    // back.
    Show(dailyRewardButton, true);
    Show(mainMenu, false);
}

void KQ_MainMenuHandler::backDailyReward() {
    Click();
    Show(mainMenu, true);
    Show(dailyRewardButton, false);
}

void KQ_MainMenuHandler::OpenQuitPanel() {
    Show(quitPanel, true);
}

void KQ_MainMenuHandler::YesQuit() {
    Click();
    Application::Quit();
}

void KQ_MainMenuHandler::NoQuit() {
    Click();
    Show(quitPanel, false);
}

void KQ_MainMenuHandler::QuitGame() {
    Click();
    Application::Quit();
}

void KQ_MainMenuHandler::AcceptPolicy() {
    Show(policyPanel, false);
    // Acceptance is recorded as 1. DeclinePolicy writes nothing before it quits, so a refusal is
    // not remembered by this class.
    PreferenceStore::Current().SetInt(PrefKeys::PrivacyPolicy, 1);
}

void KQ_MainMenuHandler::DeclinePolicy() {
    Click();
    Application::Quit();
}

// Switches the listener on this object, if it has one, and the sound manager's whole object. The
// sound manager survives scene loads, so its state outlasts the garage. Nothing is written to the
// preferences here.
void KQ_MainMenuHandler::SwitchSound(bool on) {
    if (AudioListener* ears = GetComponent<AudioListener>()) ears->SetEnabled(on);
    // Found through its registration, not by a search for active objects, so a sound manager that
    // was switched off can still be reached and switched on.
    SoundManager* sounds = SoundManager::Instance();
    PR_REQUIRE(sounds, "garage: there is no SoundManager to switch ", on ? "on" : "off");
    sounds->gameObject->SetActive(on);
}

void KQ_MainMenuHandler::SoundOn() {
    Show(On_Tick, true);
    Show(Off_Tick, false);
    SwitchSound(true);
    // Last, because a click played before the listener and the sound manager are back on would not
    // be heard.
    Click();
}

void KQ_MainMenuHandler::SoundOFF() {
    // First, while the sound can still be heard; after SwitchSound(false) the click would be lost.
    Click();
    Show(On_Tick, false);
    Show(Off_Tick, true);
    SwitchSound(false);
}

void KQ_MainMenuHandler::WatchVideoForCoins() {
    // Reward id 0 goes to the video store's earning slot; the façade decides whether a video
    // can show now.
    Data_Container::currentRewardedAdId = 0;
    ShowAdsController* ads = ShowAdsController::Instance();
    PR_REQUIRE(ads, "garage: no ad façade to ask for a video for coins");
    ads->ShowRewardedAd();
}

void KQ_MainMenuHandler::BestScores() {}

void KQ_MainMenuHandler::Quality(int32_t num) {
    // A num of 1 steps up and any other value steps down.
    Counter += num == 1 ? 1 : -1;
    if (Counter < 1 || Counter > 3) return;
    static const char* names[] = {"Low", "Medium", "High"};
    // Counter runs from 1 and the levels from 0: stepping up from 1 gives Counter 2, level 1 and
    // the name "Medium". The same level is shown, saved and applied, so the three agree.
    const int32_t level = Counter - 1;
    if (Text* text = Quality_Text.Get()) text->SetText(names[level]);
    PreferenceStore::Current().SetInt(PrefKeys::QualityLevel, level);
    QualitySettings::SetQualityLevel(level);
}
