/*
 * Creates the garage's menu canvas and ties it to the KQ_MainMenuHandler. The builders make one
 * menu or panel each, store the objects the handler works with in its fields, and bind buttons to
 * operations by name. Full-screen menus are stretched layers; dialogs are modals that are filled
 * first and then hidden. Build fixes the order: the main menu comes first, because later panels
 * read `garage.mainMenu` and look up a button in it by path, and the Escape routes come last,
 * because they search for finished buttons. `garage.createdCars` has to be filled beforehand.
 */
#include "content/garage/GarageMenus.h"

#include "ads/WatchVideoStore.h"
#include "content/garage/AchievementsPanel.h"
#include "content/garage/CarouselCaption.h"
#include "content/garage/GarageUi.h"
#include "content/garage/LoadingScreen.h"
#include "content/garage/MenuFocus.h"
#include "content/garage/MenuNavigation.h"
#include "content/garage/ModPanel.h"
#include "content/garage/PanelCloser.h"
#include "content/garage/PromoPanels.h"
#include "content/garage/SettingsControls.h"
#include "core/KQ_GraphicsLevel.h"
#include "core/PrefKeys.h"
#include "core/SceneLink.h"
#include "core/SoundManager.h"
#include "core/ui/CoinsUpdater.h"
#include "core/ui/RatingPngSetter.h"
#include "garage/KQ_MainMenuHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Check.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "promo/JsonParsing.h"
#include "retention/DailyRewardsOpener.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace GarageMenus {

using namespace UiParts;
using namespace GarageUi;

namespace {

// Goes through std::string so that the Value is constructed from a string and not from a bare
// character pointer.
Value Name(const char* s) {
    return Value(std::string(s));
}

// Makes an object that fills its parent and starts shown or hidden. Callers go on adding children
// after this returns, so a hidden layer is filled while it is inactive.
GameObject* Layer(Transform* parent, const std::string& name, bool shown) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    o->SetActive(shown);
    return o;
}

// `covers` is the menu that stays underneath while this one is up. Settings, shop, quit and policy
// pass the main menu; menus that take the screen's place, and the credits and daily reward panels,
// leave it null.
void FirstFocus(GameObject* menu, Selectable* first, GameObject* covers = nullptr) {
    auto* focus = menu->AddComponent<MenuFocus>();
    focus->first = first;
    focus->covers = covers;
}

// A coin: a gold disc with a darker rim, drawn as two squares turned into a badge.
void CoinIcon(Transform* parent, const Vector2& anchor, const Vector2& position, float size) {
    // The face is 8 smaller than the rim, which leaves a border of 4 on each side: size 34 gives a
    // face of 26 and a letter of 34 * 0.55 = 18 after truncation. Both squares ignore the pointer,
    // so a coin placed on a button does not take the press meant for it.
    Image* rim = Panel(parent, "CoinIcon", anchor, {size, size}, position, Vector4(0.75f, 0.55f, 0.1f, 1));
    rim->raycastTarget = false;
    Image* face =
        Panel(&rim->gameObject->transform, "Face", Vector2(0.5f), {size - 8, size - 8}, Vector2(0.f), Gold);
    face->raycastTarget = false;
    Label(&rim->gameObject->transform, "Sign", "C", Vector2(0.5f), {size, size}, Vector2(0.f),
          static_cast<int>(size * 0.55f), TextAnchor::MiddleCenter, Vector4(0.55f, 0.35f, 0.05f, 1), true);
}

// Created after the four full-screen menus and before the panels, so it lies over the former and
// under the latter.
void TopBar(Transform* canvas, KQ_MainMenuHandler& garage) {
    Image* bar = Panel(canvas, "TopBar", {0.5f, 1}, {1280, 64}, {0, -32}, Vector4(0.03f, 0.05f, 0.1f, 0.72f));
    bar->raycastTarget = false;
    Transform* t = &bar->gameObject->transform;
    // Between the top corners, where the two banners go, so that an ad never hides the coins.
    Label(t, "Title", "PEDAL RUSH", {0.5f, 0.5f}, {300, 50}, {-160, 0}, 34, TextAnchor::MiddleCenter, Gold,
          true);
    Image* purse = Panel(t, "Purse", {0.5f, 0.5f}, {250, 46}, {160, 0}, Vector4(0, 0, 0, 0.45f));
    purse->raycastTarget = false;
    CoinIcon(&purse->gameObject->transform, {0, 0.5f}, {26, 0}, 34);
    // The coin ends 43 from the purse's left edge and this label starts at 250 - 105 - 95 = 50, so
    // a right-aligned amount grows towards the coin without touching it while it fits the 190
    // width. The "0" is a starting text; the handler gets the label to write to.
    garage.currency = Label(&purse->gameObject->transform, "Coins", "0", {1, 0.5f}, {190, 46}, {-105, 0}, 28,
                            TextAnchor::MiddleRight, White, true);
}

// The sound switch: two buttons, each with its tick.
void SoundSwitch(Transform* card, KQ_MainMenuHandler& garage, float y) {
    Label(card, "SoundCaption", "SOUND", {0.5f, 0}, {300, 30}, {0, y + 44}, 20, TextAnchor::MiddleCenter);
    // The sound state is read from whether the manager's object is active. Without a manager the
    // switch shows ON.
    SoundManager* sounds = SoundManager::Instance();
    const bool on = !sounds || sounds->gameObject->ActiveSelf();
    struct Side {
        const char* name;
        const char* caption;
        const char* operation;
        float x;
        bool ticked;
        // A pointer to the handler's member lets one loop store its tick in On_Tick for the first
        // button and in Off_Tick for the second. `ticked` is `on` for one and `!on` for the other,
        // so exactly one tick starts visible.
        Ref<GameObject> KQ_MainMenuHandler::*tick;
    };
    for (const Side& s :
         {Side{"SoundOnButton", "ON", "SoundOn", -75, on, &KQ_MainMenuHandler::On_Tick},
          Side{"SoundOffButton", "OFF", "SoundOFF", 75, !on, &KQ_MainMenuHandler::Off_Tick}}) {
        Button* b = Action(card, s.name, s.caption, {0.5f, 0}, {140, 50}, {s.x, y}, &garage, s.operation, {},
                           ButtonGrey, 22);
        Image* tick = Panel(&b->gameObject->transform, "Tick", {0, 0.5f}, {16, 16}, {20, 0}, TickGreen);
        tick->raycastTarget = false;
        tick->gameObject->SetActive(s.ticked);
        garage.*s.tick = tick->gameObject;
    }
}

void MainMenu(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* menu = Layer(canvas, "MainMenu", true);
    garage.mainMenu = menu;
    Transform* card = GarageUi::Card(&menu->transform, "Card", "", {340, 560}, {-440, -30});
    // One button of the menu as a table row. An empty `operation` means that the button is made
    // without a target and gets its binding elsewhere.
    struct Entry {
        const char* name;
        const char* caption;
        const char* operation;
        Vector4 colour;
    };
    const Entry entries[] = {
        {"PlayButton", "PLAY", "EnableMenu", ButtonGreen},
        {"ShopButton", "SHOP", "OpenShop", ButtonOrange},
        {"DailyRewardButton", "DAILY REWARD", "openDailyReward", ButtonBlue},
        {"AchievementsButton", "ACHIEVEMENTS", "", ButtonBlue}, // its panel binds it
        {"SettingsButton", "SETTINGS", "OpenSettings", ButtonBlue},
        {"CreditsButton", "CREDITS", "EnableMenu", ButtonBlue},
        {"QuitButton", "QUIT", "OpenQuitPanel", ButtonGrey},
    };
    // Seven buttons of height 54 at a step of 63 run from 226 down to 226 - 6 * 63 = -152, so QUIT
    // ends at -179. The sound caption's top is at -280 + 84 + 15 = -181, just below it: another
    // entry, or a larger step, would run into the sound switch.
    float y = 226;
    Button* first = nullptr;
    for (const Entry& e : entries) {
        const std::string name = e.name;
        std::vector<Value> args;
        // PLAY and CREDITS share the EnableMenu operation and differ in this argument. The strings
        // are spelled exactly like the handler's fields for those menus, so the odd spelling has
        // to stay.
        if (name == "PlayButton") args = {Name("vahicelSelection")};
        if (name == "CreditsButton") args = {Name("creditsMenu")};
        // Tests the first character: an empty operation gives a null target. That is the case for
        // ACHIEVEMENTS, whose button AchievementsPanel::Build binds to its manager later.
        Component* target = *e.operation ? &garage : nullptr;
        Button* b = Action(card, e.name, e.caption, Vector2(0.5f), {280, 54}, {0, y}, target, e.operation,
                           args, e.colour, name == "PlayButton" ? 30 : 24);
        // Play opens the vehicle selection on the bike the carousel shows, with its buttons.
        if (name == "PlayButton") b->BindOperation(&garage, "SpawnCar");
        // The first table row, PLAY, takes the menu's starting focus.
        if (!first) first = b;
        y -= 63;
    }
    SoundSwitch(card, garage, 40);
    // The way out to the store and the policy page, in the corner.
    const Entry links[] = {
        {"MoreGamesButton", "MORE GAMES", "MoreGame", ButtonGrey},
        {"RateUsButton", "RATE US", "RateUs", ButtonGrey},
        {"PrivacyButton", "PRIVACY", "PrivacyPolicy", ButtonGrey},
    };
    // Laid out from the right edge leftwards, which is why the table is walked in reverse: PRIVACY
    // lands at -100, RATE US at -285 and MORE GAMES at -470, and on screen they read in table
    // order. The step of 185 leaves 15 between buttons of 170. The loop leaves x at -655, where
    // the next button would go; CHECKPOINT RIDE is 40 wider, so it moves a further 20 left to keep
    // the same gap.
    float x = -100;
    for (auto it = std::rbegin(links); it != std::rend(links); ++it) {
        Action(&menu->transform, it->name, it->caption, {1, 0}, {170, 46}, {x, 45}, &garage, it->operation,
               {}, it->colour, 18);
        x -= 185;
    }
    // The second ride flavour: its intro, then its own menu.
    Button* checkpointRide = Action(&menu->transform, "CheckpointRideButton", "CHECKPOINT RIDE", {1, 0},
                                    {210, 46}, {x - 20, 45}, nullptr, "", {}, ButtonOrange, 18);
    // This button loads its scene through a SceneLink on its own object and does not involve the
    // garage handler.
    checkpointRide->BindOperation(checkpointRide->gameObject->AddComponent<SceneLink>(), "LoadScene",
                                  {std::string("Intro")});
    // The maker's other games, one at a time, at the right below the coins.
    PromoPanels::SmallPanel(&menu->transform, CustomPrmotionalListNo::ListNo1, 1, 1, -130, -230);
    FirstFocus(menu, first);
}

void VehicleMenu(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* menu = Layer(canvas, "VehicleMenu", false);
    // The same layer goes into two handler fields, so switching either one switches this menu.
    garage.carSelectionMenu = menu;
    garage.vahicelSelection = menu;
    Transform* t = &menu->transform;

    Button* back = Action(t, "BackButton", "BACK", {0, 1}, {150, 52}, {105, -110}, &garage,
                          "BackFromVehicleSelection", {}, ButtonGrey, 22);
    Label(t, "Heading", "CHOOSE YOUR BIKE", {0.5f, 1}, {600, 50}, {0, -105}, 32, TextAnchor::MiddleCenter,
          White, true);
    // The bike's name: the part of its object's name after "Bike_" ("Bike_Town" shows TOWN).
    auto* caption = menu->AddComponent<CarouselCaption>();
    caption->garage = &garage;
    caption->caption =
        Label(t, "BikeName", "", {0.5f, 1}, {600, 40}, {0, -150}, 26, TextAnchor::MiddleCenter, Gold, true);
    // Adds one name for each created bike, also for an empty reference, which gets an empty name.
    // Skipping it would shift the later names, because CarouselCaption indexes this list with the
    // handler's carIndex. A name without the prefix is kept whole, so "Racer" would show as RACER.
    for (const Ref<GameObject>& bike : garage.createdCars) {
        std::string name = bike ? bike->GetName() : std::string();
        if (name.rfind("Bike_", 0) == 0) name = name.substr(5);
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        caption->names.push_back(name);
    }
    Button* prev = Action(t, "PrevButton", "<", Vector2(0.5f), {72, 96}, {-280, 40}, &garage, "Previous", {},
                          Vector4(0, 0, 0, 0.55f), 44);
    Button* next = Action(t, "NextButton", ">", Vector2(0.5f), {72, 96}, {230, 40}, &garage, "Next", {},
                          Vector4(0, 0, 0, 0.55f), 44);
    garage.prevButton = prev->gameObject;
    garage.nextButton = next->gameObject;
    prev->gameObject->SetActive(false); // the carousel opens on its first bike

    // `Card` has to be qualified: both UiParts and GarageUi are opened by using directives, and
    // one has a colour of that name while the other has a function. The three bars inside are 45
    // apart.
    Image* stats = Panel(t, "Stats", {0, 0}, {440, 170}, {250, 120}, UiParts::Card);
    Transform* s = &stats->gameObject->transform;
    garage.raceFillBar = StatBar(s, "SpeedBar", "SPEED", {100, -40});
    garage.brakeFillBar = StatBar(s, "BrakeBar", "BRAKES", {100, -85});
    garage.handlingFillBar = StatBar(s, "HandlingBar", "HANDLING", {100, -130});

    // Buy: the price is the button's first text (the garage writes it), the caption the second.
    Image* buyBack = Panel(t, "BuyButton", {0.5f, 0}, {300, 72}, {0, 70}, ButtonOrange);
    // The button is assembled by hand from a panel, a Button component and its labels, which gives
    // control over the order of the texts. The focus frame is added separately with MarkFocus, at
    // the panel's size.
    auto* buy = buyBack->gameObject->AddComponent<Button>();
    buy->BindOperation(&garage, "BuyCar");
    Transform* b = &buyBack->gameObject->transform;
    Label(b, "Price", "", {1, 0.5f}, {150, 72}, {-135, 0}, 30, TextAnchor::MiddleRight, White, true);
    Label(b, "Caption", "BUY", {0, 0.5f}, {110, 72}, {70, 0}, 30, TextAnchor::MiddleCenter, White, true);
    CoinIcon(b, {1, 0.5f}, {-36, 0}, 30);
    MarkFocus(buy, {300, 72});
    garage.buyCarButton = buyBack->gameObject;

    // Takes the same anchor, size and position as the buy button, so the two cover each other when
    // both are active. The handler gets both objects and can show the one that fits the bike.
    Button* select = Action(t, "SelectButton", "SELECT", {0.5f, 0}, {300, 72}, {0, 70}, &garage, "SelectCar",
                            {}, ButtonGreen, 30);
    // A second operation on the same press: after SelectCar is bound, this one leads on to the
    // mode menu.
    select->BindOperation(&garage, "EnableMenu", {Name("modsSelectionMenu")});
    garage.selectCarButton = select->gameObject;

    // The customisation panel's place at the right; its content is built into it.
    garage.modCarPanel = UiParts::Element(t, "modCarPanel", {1, 0.5f}, {330, 470}, {-185, -20});
    ModPanel::Build(&garage.modCarPanel->transform);
    // Focus starts on NEXT and not on PREV, which has just been switched off.
    FirstFocus(menu, next);
    (void)back;
}

// A card of the mode or environment menus: a coloured button with a caption and a line of text.
Button* ChoiceCard(Transform* parent, const std::string& name, const std::string& caption,
                   const std::string& about, const Vector2& size, float x, const Vector4& colour,
                   KQ_MainMenuHandler& garage, const char* operation, int argument) {
    // Action gets an empty caption because the card draws its own two texts, one near the top and
    // one near the bottom. `argument` is what the bound operation receives, such as the mode's
    // number for SelectMode.
    Button* card =
        Action(parent, name, "", Vector2(0.5f), size, {x, -10}, &garage, operation, {argument}, colour);
    Transform* t = &card->gameObject->transform;
    Label(t, "Caption", caption, {0.5f, 1}, {size.x - 20, 50}, {0, -50}, 28, TextAnchor::MiddleCenter, White,
          true);
    Text* line =
        Label(t, "About", about, {0.5f, 0}, {size.x - 36, 110}, {0, 80}, 19, TextAnchor::MiddleCenter);
    // The sentence is wider than the card, so it has to wrap inside its box of size.x - 36, which
    // is 234 for a card of 270.
    line->wrap = true;
    return card;
}

// The lock over a choice card: darkens it and offers the unlock for 10000 coins.
GameObject* LockOver(Button* card, const Vector2& size, KQ_MainMenuHandler& garage, const char* operation,
                     int argument) {
    card->SetEnabled(false); // locked until unlocked; the garage enables it
    Transform* t = &card->gameObject->transform;
    // Added after the card's labels, at the card's full size, so that the shade lies over them.
    // The unlock button is a child of this object, so hiding the returned object removes the
    // shade, the word and the button together.
    GameObject* lock = UiParts::Element(t, "Lock", Vector2(0.5f), size, Vector2(0.f));
    Backdrop(&lock->transform, "Shade", GarageUi::Lock);
    Label(&lock->transform, "Locked", "LOCKED", Vector2(0.5f), {size.x, 50}, {0, 55}, 28,
          TextAnchor::MiddleCenter, Gold, true);
    Button* unlock = Action(&lock->transform, "UnlockButton", "", Vector2(0.5f), {size.x - 50, 60}, {0, -5},
                            &garage, operation, {argument}, ButtonOrange);
    Transform* u = &unlock->gameObject->transform;
    // The text comes from the handler's constant, so the displayed price follows it when it
    // changes.
    Label(u, "Price", std::to_string(KQ_MainMenuHandler::UnlockPrice), Vector2(0.5f), {110, 60}, {22, 0}, 26,
          TextAnchor::MiddleCenter, White, true);
    CoinIcon(u, Vector2(0.5f), {-58, 0}, 28);
    return lock;
}

// The shared start of the mode and environment menus: a hidden layer with an opaque colour behind
// it and a heading. The caller stores the layer in the handler and adds the cards.
GameObject* ChoiceMenu(Transform* canvas, const std::string& name, const std::string& heading,
                       const Vector4& sky) {
    GameObject* menu = Layer(canvas, name, false);
    Backdrop(&menu->transform, "Backdrop", sky);
    Label(&menu->transform, "Heading", heading, {0.5f, 1}, {700, 60}, {0, -115}, 38, TextAnchor::MiddleCenter,
          White, true);
    return menu;
}

void ModeMenu(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* menu = ChoiceMenu(canvas, "ModeMenu", "CHOOSE A MODE", Vector4(0.08f, 0.12f, 0.22f, 1));
    garage.modsSelectionMenu = menu;
    Transform* t = &menu->transform;
    // Four cards of 270 stand 290 apart, centred at -435, -145, 145 and 435, which leaves gaps of
    // 20 and keeps the row symmetrical.
    const Vector2 size{270, 330};
    Button* oneWay =
        ChoiceCard(t, "OneWayButton", "ONE WAY", "All traffic rides your way. Go fast and pass close.", size,
                   -435, ButtonBlue, garage, "SelectMode", 0);
    Button* twoWay =
        ChoiceCard(t, "TwoWayButton", "TWO WAY", "Oncoming traffic: ride against it for a bonus.", size, -145,
                   ButtonGreen, garage, "SelectMode", 1);
    Button* time =
        ChoiceCard(t, "TimeAttackButton", "TIME ATTACK", "Beat the clock; checkpoints give you time.", size,
                   145, ButtonOrange, garage, "SelectMode", 2);
    ChoiceCard(t, "BombButton", "BOMB", "Keep above 80 km/h or the bomb goes off.", size, 435, ButtonRed,
               garage, "SelectMode", 3);
    garage.twoWayButton = twoWay->gameObject;
    garage.timeAttackButton = time->gameObject;
    // The number for unlocking is not the number for selecting. TWO WAY selects mode 1 but unlocks
    // with 0, and TIME ATTACK selects mode 2 but unlocks with 1. ONE WAY and BOMB get no lock.
    garage.twoWay = LockOver(twoWay, size, garage, "unlockMode", 0);
    garage.timeAttack = LockOver(time, size, garage, "unlockMode", 1);
    Action(t, "BackButton", "BACK", {0, 1}, {150, 52}, {105, -110}, &garage, "BackFromModeSelection", {},
           ButtonGrey, 22);
    // ONE WAY has no lock, so the control that is focused first can be pressed at once.
    FirstFocus(menu, oneWay);
}

void EnvironmentMenu(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* menu =
        ChoiceMenu(canvas, "EnvironmentMenu", "CHOOSE A PLACE", Vector4(0.1f, 0.09f, 0.16f, 1));
    garage.sceneSelectionMenu = menu;
    Transform* t = &menu->transform;
    // Three cards of 330 at a step of 370 leave gaps of 40.
    const Vector2 size{330, 330};
    Button* island = ChoiceCard(t, "IslandButton", "ISLAND", "Palm trees and a sea breeze on the coast road.",
                                size, -370, Vector4(0.1f, 0.6f, 0.65f, 1), garage, "SelectScene", 2);
    Button* city = ChoiceCard(t, "CityButton", "CITY", "Neon nights between the towers.", size, 0,
                              Vector4(0.35f, 0.3f, 0.6f, 1), garage, "SelectScene", 3);
    Button* desert = ChoiceCard(t, "DesertButton", "DESERT", "Long straights under the burning sun.", size,
                                370, Vector4(0.8f, 0.5f, 0.2f, 1), garage, "SelectScene", 4);
    garage.islandButton = island->gameObject;
    garage.cityButton = city->gameObject;
    // Here too the two numberings differ, and they even run in opposite order: ISLAND is scene 2
    // and unlocks with 1, while CITY is scene 3 and unlocks with 0.
    garage.island = LockOver(island, size, garage, "unlockEnv", 1);
    garage.cityimage = LockOver(city, size, garage, "unlockEnv", 0);
    Action(t, "BackButton", "BACK", {0, 1}, {150, 52}, {105, -110}, &garage, "BackFromEnvSelection", {},
           ButtonGrey, 22);
    // DESERT is the one place without a lock, so it gets the first focus although it stands last
    // in the row.
    FirstFocus(menu, desert);
}

void SettingsPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    // Modal fills `root` by reference with the object to show and hide, and returns the card that
    // the content goes on. The other panels below use it in the same way.
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "SettingsPanel", "SETTINGS", {940, 620});
    garage.optionsMenu = root;
    // The panel's own instance carries the controller images and the master volume.
    auto* settings = root->AddComponent<KQ_GraphicsLevel>();
    const float left = 60;
    // Puts a row's caption at height `y`. The box is 230 wide and centred 115 right of `left`, so
    // the text starts exactly at `left`.
    auto caption = [&](const char* name, const char* text, float y) {
        Label(card, name, text, {0, 1}, {230, 40}, {left + 115, y}, 22, TextAnchor::MiddleLeft, White, true);
    };

    caption("GraphicsCaption", "GRAPHICS", -110);
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    Button* first = nullptr;
    // The buttons are centred at 335, 520 and 705 and cover 250 to 790, the same span as the
    // volume bars, which are 540 wide around 520.
    for (int level = 0; level < 3; ++level) {
        Button* b = Action(card, std::string("Quality") + names[level], names[level], {0, 1}, {170, 50},
                           {335 + level * 185.f, -110}, nullptr, "", {}, ButtonGrey, 22);
        // Each quality button carries its own KQ_GraphicsLevel with its own level, apart from the
        // panel's instance. The loop index is cast to the enum and also passed to SetQualityLevel,
        // so `names` has to follow the order of the enum.
        auto* quality = b->gameObject->AddComponent<KQ_GraphicsLevel>();
        quality->_graphicsLevel = static_cast<KQ_GraphicsLevel::graphicsLevel>(level);
        quality->defButtonColor = ButtonGrey;
        b->BindOperation(quality, "SetQualityLevel", {level});
        if (!first) first = b;
    }

    // The garage's stepper starts at the saved level.
    caption("StepperCaption", "QUALITY", -175);
    // A missing setting counts as 1, MEDIUM, and the clamp keeps a stored value such as 7 at 2,
    // because `saved` is used as an index into the quality names below. The handler's Counter is
    // one higher than the index: level 2 gives 3.
    const int saved = std::clamp(PreferenceStore::Current().GetInt(PrefKeys::QualityLevel, 1), 0, 2);
    garage.Counter = saved + 1;
    Action(card, "QualityDown", "<", {0, 1}, {80, 50}, {335, -175}, &garage, "Quality", {0}, ButtonGrey, 26);
    garage.Quality_Text = Label(card, "QualityText", QualitySettings::Names()[static_cast<size_t>(saved)],
                                {0, 1}, {250, 50}, {520, -175}, 24, TextAnchor::MiddleCenter, White, true);
    Action(card, "QualityUp", ">", {0, 1}, {80, 50}, {705, -175}, &garage, "Quality", {1}, ButtonGrey, 26);

    caption("ControlsCaption", "CONTROLS", -240);
    const char* controls[] = {"KEYS", "BUTTONS", "TILT"};
    // The order of `controls` sets the number that each button passes to SetControllerType.
    for (int type = 0; type < 3; ++type) {
        Image* image = Panel(card, std::string("Controller") + controls[type], {0, 1}, {170, 56},
                             {335 + type * 185.f, -240}, ButtonGrey);
        // The first child is the selection mark.
        Image* mark =
            Panel(&image->gameObject->transform, "Selected", {0.5f, 0}, {170, 6}, {0, 3}, TickGreen);
        mark->raycastTarget = false;
        mark->gameObject->SetActive(false);
        Label(&image->gameObject->transform, "Label", controls[type], Vector2(0.5f), {170, 56}, Vector2(0.f),
              20, TextAnchor::MiddleCenter, White, true);
        auto* button = image->gameObject->AddComponent<Button>();
        button->BindOperation(settings, "SetControllerType", {type});
        MarkFocus(button, {170, 56});
        // Pushed in loop order, so the position in this list equals the controller type that the
        // image stands for.
        settings->controllerImages.push_back(image);
    }

    caption("VolumeCaption", "VOLUME", -305);
    const float volume = PreferenceStore::Current().GetFloat(PrefKeys::Sound, 1.f);
    // The saved volume is handed over at creation, before SetSound is bound, so setting the
    // starting position cannot trigger it. A missing setting means full volume.
    Slider* master = Bar(card, "Volume", {0, 1}, {540, 22}, {520, -305}, std::clamp(volume, 0.f, 1.f));
    master->BindOperation(settings, "SetSound");
    settings->soundSlider = master;

    // Music, effects, full screen and pausing in the background: the run's PlayerSettings,
    // shown as they stand whenever the panel opens.
    auto* desktop = root->AddComponent<SettingsControls>();
    caption("MusicCaption", "MUSIC", -365);
    // The bars' 1 and the switches' false and true below are starting values until
    // SettingsControls shows the real ones.
    desktop->musicVolume = Bar(card, "MusicVolume", {0, 1}, {540, 22}, {520, -365}, 1);
    desktop->musicVolume->BindOperation(desktop, "SetMusicVolume");
    caption("EffectsCaption", "EFFECTS", -425);
    desktop->effectsVolume = Bar(card, "EffectsVolume", {0, 1}, {540, 22}, {520, -425}, 1);
    desktop->effectsVolume->BindOperation(desktop, "SetEffectsVolume");
    caption("FullscreenCaption", "FULL SCREEN", -485);
    desktop->fullscreen = Switch(card, "Fullscreen", {0, 1}, {282, -485}, false);
    desktop->fullscreen->BindOperation(desktop, "SetFullscreen");
    Label(card, "PauseCaption", "PAUSE IN BACKGROUND", {0, 1}, {300, 40}, {560, -485}, 22,
          TextAnchor::MiddleLeft, White, true);
    desktop->pauseOnFocusLoss = Switch(card, "PauseOnFocusLoss", {0, 1}, {758, -485}, true);
    desktop->pauseOnFocusLoss->BindOperation(desktop, "SetPauseOnFocusLoss");

    Action(card, "CloseButton", "CLOSE", {0.5f, 0}, {240, 56}, {0, 50}, &garage, "closeSettings");
    // Reads `garage.mainMenu`, so MainMenu has to have run before this panel is built.
    FirstFocus(root, first, garage.mainMenu.Get());
    root->SetActive(false);
}

void ShopPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "ShopPanel", "SHOP", {640, 520});
    garage.shopPanel = root;
    Label(card, "BalanceCaption", "YOUR COINS", {0.5f, 1}, {300, 40}, {-90, -115}, 22,
          TextAnchor::MiddleLeft);
    CoinIcon(card, {0.5f, 1}, {90, -115}, 32);
    // The balance here has its own label and updater, apart from the handler's label in the top
    // bar.
    auto* balance = root->AddComponent<CoinsUpdater>();
    balance->coinsText = Label(card, "Balance", "0", {0.5f, 1}, {200, 40}, {210, -115}, 28,
                               TextAnchor::MiddleLeft, Gold, true);
    Text* about = Label(card, "About", "Watch a short video and earn coins for new bikes, modes and places.",
                        {0.5f, 1}, {520, 80}, {0, -190}, 21, TextAnchor::MiddleCenter);
    about->wrap = true;
    // This button asks the garage for a video, while the smaller WATCH button further down goes to
    // the store component and its count.
    Button* video = Action(card, "WatchVideoButton", "WATCH A VIDEO FOR COINS", {0.5f, 1}, {440, 70},
                           {0, -280}, &garage, "WatchVideoForCoins", {}, ButtonGreen, 24);
    // The video store's earning slot: every few completed videos pay a bundle of coins; the
    // count of videos watched towards it is saved.
    auto* store = root->AddComponent<WatchVideoStore>();
    store->storeInnerPanel = root;
    // There is one earning slot, so each list holds one entry and WatchVideoBtnClicked is passed
    // index 0. The 3 and 500 are repeated in the starting texts of the labels below, so change
    // them together.
    store->numberOfvideo = {3};
    store->watchVideoReward = {500};
    Label(card, "StoreCaption", "VIDEOS", {0.5f, 1}, {120, 40}, {-230, -355}, 22, TextAnchor::MiddleLeft);
    store->watchedVideosCountText.push_back(Label(card, "WatchedVideos", "0", {0.5f, 1}, {50, 40},
                                                  {-140, -355}, 24, TextAnchor::MiddleRight, White, true));
    Label(card, "Of", "/", {0.5f, 1}, {30, 40}, {-100, -355}, 24, TextAnchor::MiddleCenter);
    store->TotalWatchVideoText.push_back(Label(card, "VideosNeeded", "3", {0.5f, 1}, {50, 40}, {-60, -355},
                                               24, TextAnchor::MiddleLeft, White, true));
    store->rewardTextWatchVideo.push_back(Label(card, "StoreReward", "500 Coins", {0.5f, 1}, {160, 40},
                                                {40, -355}, 24, TextAnchor::MiddleLeft, Gold, true));
    Action(card, "StoreWatchButton", "WATCH", {0.5f, 1}, {120, 50}, {220, -355}, store,
           "WatchVideoBtnClicked", {0}, ButtonGreen, 22);
    Text* offline = Label(card, "NoConnection", "No internet connection. Try again later.", {0.5f, 1},
                          {520, 36}, {0, -400}, 20, TextAnchor::MiddleCenter, Gold);
    // The store gets the message's own object, so it can show or hide that line without touching
    // the rest of the panel.
    store->erroPanel = offline->gameObject;
    offline->gameObject->SetActive(false);
    // CLOSE is bound to this small component and not to the handler. It needs its panel set to
    // know what to close.
    auto* closer = root->AddComponent<PanelCloser>();
    closer->panel = root;
    Action(card, "CloseButton", "CLOSE", {0.5f, 0}, {220, 56}, {0, 45}, closer, "Close", {}, ButtonGrey, 22);
    FirstFocus(root, video, garage.mainMenu.Get());
    root->SetActive(false);
}

void CreditsPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "CreditsPanel", "CREDITS", {640, 480});
    garage.creditsMenu = root;
    Text* lines = Label(card, "Lines",
                        "PEDAL RUSH\n\nGame design, code, art and sound\nby the Pedal Rush team\n\n"
                        "Made with SDL2, OpenGL, Bullet, OpenAL,\nSQLite, FreeType and the DejaVu fonts",
                        {0.5f, 1}, {560, 240}, {0, -210}, 21, TextAnchor::MiddleCenter);
    lines->wrap = true;
    // The players' rating: five segments, filled a little differently each time it shows.
    Label(card, "RatingCaption", "PLAYERS' RATING", {0.5f, 1}, {300, 30}, {0, -330}, 18,
          TextAnchor::MiddleCenter);
    // The rating is one continuous gold bar over this dark track, filled horizontally. It looks
    // like five segments because of the strips laid over it.
    Image* track = Panel(card, "RatingTrack", {0.5f, 1}, {250, 26}, {0, -362}, Vector4(0, 0, 0, 0.55f));
    track->raycastTarget = false;
    Image* stars = Backdrop(&track->gameObject->transform, "Rating", Gold);
    stars->imageType = Image::ImageType::Filled;
    stars->fillMethod = Image::FillMethod::Horizontal;
    stars->raycastTarget = false;
    // Four strips in the card's colour at 50, 100, 150 and 200 cut the 250 wide track into five
    // parts. They are added after the fill so that they lie on top of it.
    for (int i = 1; i < 5; ++i)
        Panel(&track->gameObject->transform, "Gap", {0, 0.5f}, {4, 26}, {i * 50.f, 0}, UiParts::Card)
            ->raycastTarget = false;
    root->AddComponent<RatingPngSetter>()->ratingImage = stars;
    // The makers' other games, one at a time, beside the card; BACK closes them too.
    JsonParsing* games =
        PromoPanels::SimplePanelButton(card, CustomPrmotionalListNo::ListNo1, 1, 1, -95, -32);
    // Credits was opened with EnableMenu, so BACK returns the same way, naming the main menu, and
    // the panel is given no menu that it covers.
    Button* back = Action(card, "BackButton", "BACK", {0.5f, 0}, {220, 56}, {0, 45}, &garage, "EnableMenu",
                          {Name("mainMenu")}, ButtonGrey, 22);
    // The promo panel may be null, and then BACK has just its first operation.
    if (games) back->BindOperation(games, "HideIcons");
    FirstFocus(root, back);
    root->SetActive(false);
}

void DailyRewardPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "DailyRewardPanel", "DAILY REWARD", {900, 440});
    // Despite its name, this handler field holds the panel and not the button that opens it.
    garage.dailyRewardButton = root;
    Text* about = Label(card, "About", "Come back every day: the longer the streak, the bigger the reward.",
                        {0.5f, 1}, {800, 50}, {0, -110}, 21, TextAnchor::MiddleCenter);
    about->wrap = true;
    // These amounts are used for nothing but the tiles' texts. The loop counts to seven on its
    // own, so the array needs an entry for each day.
    const int rewards[] = {100, 200, 300, 500, 800, 1200, 2000};
    for (int day = 0; day < 7; ++day) {
        // Day 1 is centred at -342 and day 7 at -342 + 6 * 114 = 342, so the row is symmetrical,
        // with gaps of 10 between tiles of 104.
        Image* tile = Panel(card, "Day" + std::to_string(day + 1), {0.5f, 1}, {104, 140},
                            {-342 + day * 114.f, -230}, Vector4(0.16f, 0.2f, 0.32f, 1));
        tile->raycastTarget = false;
        Transform* t = &tile->gameObject->transform;
        Label(t, "Day", "DAY " + std::to_string(day + 1), {0.5f, 1}, {100, 30}, {0, -20}, 17,
              TextAnchor::MiddleCenter, White, true);
        CoinIcon(t, Vector2(0.5f), {0, 0}, 34);
        Label(t, "Reward", std::to_string(rewards[day]), {0.5f, 0}, {100, 30}, {0, 22}, 19,
              TextAnchor::MiddleCenter, Gold, true);
    }
    // The calendar itself is the rewards package's screen, where each day's prize is claimed.
    auto* opener = root->AddComponent<DailyRewardsOpener>();
    Button* calendar = Action(card, "CalendarButton", "OPEN CALENDAR", {0.5f, 0}, {260, 56}, {-135, 45},
                              opener, "OpenCalendar", {}, ButtonGreen, 22);
    Action(card, "BackButton", "BACK", {0.5f, 0}, {220, 56}, {135, 45}, &garage, "backDailyReward", {},
           ButtonGrey, 22);
    FirstFocus(root, calendar);
    root->SetActive(false);
}

void QuitPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "QuitPanel", "QUIT", {520, 300});
    garage.quitPanel = root;
    Label(card, "Question", "Leave Pedal Rush?", {0.5f, 1}, {460, 50}, {0, -120}, 24,
          TextAnchor::MiddleCenter);
    Button* no = Action(card, "NoButton", "NO", {0.5f, 0}, {180, 56}, {-110, 50}, &garage, "NoQuit", {},
                        ButtonBlue, 24);
    Action(card, "YesButton", "YES", {0.5f, 0}, {180, 56}, {110, 50}, &garage, "YesQuit", {}, ButtonRed, 24);
    // Focus starts on NO, so confirming straight away keeps the game running. NO is also the
    // button that Escape uses for this panel.
    FirstFocus(root, no, garage.mainMenu.Get());
    root->SetActive(false);
}

// Unlike the modals before it, this one may be left visible when it is built. A device with
// nothing saved reads 0 and sees the question; a saved 1 hides it. It is created after the other
// panels so that it lies above them.
void PolicyPanel(Transform* canvas, KQ_MainMenuHandler& garage) {
    GameObject* root = nullptr;
    Transform* card = Modal(root, canvas, "PolicyPanel", "PRIVACY", {720, 400});
    garage.policyPanel = root;
    Text* about = Label(card, "About",
                        "Pedal Rush keeps your progress on this device. Please read and accept our privacy "
                        "policy to play.",
                        {0.5f, 1}, {620, 120}, {0, -160}, 22, TextAnchor::MiddleCenter);
    about->wrap = true;
    Button* accept = Action(card, "AcceptButton", "ACCEPT", {0.5f, 0}, {220, 60}, {-130, 55}, &garage,
                            "AcceptPolicy", {}, ButtonGreen, 24);
    Action(card, "DeclineButton", "DECLINE", {0.5f, 0}, {220, 60}, {130, 55}, &garage, "DeclinePolicy", {},
           ButtonGrey, 24);
    FirstFocus(root, accept, garage.mainMenu.Get());
    // Asked until accepted.
    root->SetActive(PreferenceStore::Current().GetInt(PrefKeys::PrivacyPolicy, 0) != 1);
}

} // namespace

void Build(KQ_MainMenuHandler& garage) {
    GameObject* canvasObject = GameObject::Create("GarageCanvas");
    canvasObject->AddComponent<Canvas>();
    // Every button is reachable with the keys and the gamepad while the garage is up.
    auto* navigation = canvasObject->AddComponent<MenuNavigation>();
    Transform* canvas = &canvasObject->transform;
    // The order of these calls is also the order in which things cover each other: full-screen
    // menus, top bar, panels.
    MainMenu(canvas, garage);
    VehicleMenu(canvas, garage);
    ModeMenu(canvas, garage);
    EnvironmentMenu(canvas, garage);
    TopBar(canvas, garage);
    SettingsPanel(canvas, garage);
    ShopPanel(canvas, garage);
    CreditsPanel(canvas, garage);
    DailyRewardPanel(canvas, garage);
    // The path is made of the names given in MainMenu, so renaming the button or its card there
    // breaks the lookup. If nothing is found, the achievements panel is still built but no button
    // opens it.
    Transform* achievements = canvas->Find("MainMenu/Card/AchievementsButton");
    AchievementsPanel::Build(canvas,
                             achievements ? achievements->gameObject->GetComponent<Selectable>() : nullptr,
                             garage.mainMenu.Get());
    QuitPanel(canvas, garage);
    PolicyPanel(canvas, garage);
    // Last, so that it covers everything while a ride loads.
    garage.loadingScreen = LoadingScreen::Build(canvas);

    // Escape and B: the panels first, then the menus; in the main menu they ask to quit.
    const char* routes[][2] = {
        {"QuitPanel", "Card/NoButton"},
        {"SettingsPanel", "Card/CloseButton"},
        {"ShopPanel", "Card/CloseButton"},
        {"DailyRewardPanel", "Card/BackButton"},
        {"Achievements/AchievementsPanel", "Card/CloseButton"},
        {"CreditsPanel", "Card/BackButton"},
        {"EnvironmentMenu", "BackButton"},
        {"ModeMenu", "BackButton"},
        {"VehicleMenu", "BackButton"},
        {"MainMenu", "Card/QuitButton"},
    };
    // The privacy question has to be answered: Escape and B leave it up.
    if (Transform* policy = canvas->Find("PolicyPanel"))
        navigation->backRoutes.push_back({policy->gameObject, {}});
    // Each menu is looked up under the canvas and its button under the menu: "ShopPanel" and then
    // "Card/CloseButton", for example. A pair that is not found is reported and skipped, so the
    // others still get their route. The routes keep the order of the table, after the policy
    // entry, whose button is left empty.
    for (const auto& [menu, back] : routes) {
        Transform* m = canvas->Find(menu);
        Transform* b = m ? m->Find(back) : nullptr;
        PR_REQUIRE_OR(b, continue, "garage: the menu '", menu, "' has no back button '", back, "'");
        navigation->backRoutes.push_back({m->gameObject, b->gameObject->GetComponent<Selectable>()});
    }
}

} // namespace GarageMenus
