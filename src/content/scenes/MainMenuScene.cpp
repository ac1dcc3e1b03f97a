// The bike-template menu: the checkpoint flavour's coins, its main panel and the three choice
// screens (level, drive type, bike) that lead into the chosen level, over a bike riding by itself
// down the island's road in the evening light.

#include "content/SceneLook.h"
#include "content/garage/GarageUi.h"
#include "content/garage/MenuFocus.h"
#include "content/garage/MenuNavigation.h"
#include "content/hud/UiParts.h"
#include "content/prefabs/Bike.h"
#include "content/prefabs/RoadPiece.h"
#include "content/scenes/Scenes.h"
#include "core/LinkSettings.h"
#include "core/PrefKeys.h"
#include "menu/MainMenu.h"
#include "menu/TemplateSelection.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <vector>

namespace Scenes {

namespace {

using namespace UiParts;

// The coins a first run starts with.
constexpr int32_t StartingCoins = 500;

// The menu's road: ten stretches of the island's highway, each two road pieces long, laid one
// after another ahead of the bike. A stretch is turned so that its own -x runs along the road:
// when the bike reaches the stretch's marker, far enough past its end that the camera (which
// looks back at the bike) has lost it in the fog, the bike's EnvGenerate moves the stretch 1280
// along that axis, to the front of the others.
constexpr int PathStretches = 10;
constexpr float StretchLength = 128; // ten of them make the 1280
constexpr float PieceLength = StretchLength / 2;
constexpr float MarkerPastEnd = 120; // beyond the fog's end

void MenuRoad() {
    static const std::shared_ptr<const RoadPieceKit> kit =
        std::make_shared<RoadPieceKit>(RoadScenery::Island, Color(0.85f, 0.78f, 0.55f));
    RoadPieceKit::Bed();
    const float stretch = PieceLength / RoadPieceKit::Length;
    for (int i = 0; i < PathStretches; ++i) {
        GameObject* path = GameObject::Create("PathPiece");
        // The first stretches lie behind the bike, in the camera's view.
        path->transform.SetPositionAndRotation({0, 0, (i - 1) * StretchLength}, Math::Euler(0, 90, 0));
        for (int p = 0; p < 2; ++p) {
            GameObject* piece =
                Engine::Current().Instantiate(RoadPieceKit::Template(kit, (i + p) % 2), &path->transform);
            piece->transform.SetLocalPosition({-static_cast<float>(p) * PieceLength, 0, 0});
            piece->transform.SetLocalRotation(Math::Euler(0, -90, 0));
            piece->transform.SetLocalScale({1, 1, stretch});
        }
        GameObject* marker = GameObject::Create("PathMarker", &path->transform);
        marker->tag = "PathMove";
        marker->transform.SetLocalPosition({-(StretchLength + MarkerPastEnd), 1.5f, 0});
        auto* box = marker->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 3, 24};
    }
}

void Backdrop3D() {
    LightScene({.ambient = Color(0.45f, 0.42f, 0.5f),
                .sky = Color(0.3f, 0.32f, 0.55f),
                .fog = Color(0.35f, 0.35f, 0.55f),
                .fogStart = 20,
                .fogEnd = 110,
                .sunAngles = {25, 140, 0},
                .sun = Color(1, 0.7f, 0.5f),
                .sunIntensity = 1.f});
    MenuRoad();

    // A bike riding by itself down the road in the evening light, the camera riding along
    // ahead of it and to its left, so that it shows beside the menu's card.
    BikeModel model{"MenuBike", Color(0.1f, 0.55f, 0.9f)};
    const Vector3 start(2.5f, 0.02f, 0);
    GameObject* bike = Engine::Current().Instantiate(Prefabs::SelfRidingBike(model), start, Math::Identity());
    GameObject* camera = GameObject::Create("Main Camera", &bike->transform);
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>()->fieldOfView = 45;
    camera->AddComponent<AudioListener>();
    camera->transform.SetPosition(start + Vector3(-3.4f, 1.7f, 5.6f));
    camera->transform.LookAt(start + Vector3(1.4f, 0.9f, 0));
}

// One binding that hides `from` and shows `to`.
void Switch(Button* button, MainMenu& menu, const std::string& from, const std::string& to) {
    button->BindOperation(&menu, "SetFalse", {from});
    button->BindOperation(&menu, "SetTrue", {to});
}

struct Choice {
    const char* name;
    const char* family;
    const char* key;
    const char* title;
    std::vector<std::string> names;
    std::vector<int32_t> prices;
};

TemplateSelection* ChoiceScreen(Transform* canvas, MainMenu& menu, const Choice& c, const std::string& back) {
    GameObject* screen = Element(canvas, c.name, Vector2(0.5f), {1280, 720}, {0, 0});
    Transform* card = GarageUi::Card(&screen->transform, "Card", c.title, {560, 380}, {0, -20});
    // Before the choice, so that the choice, showing a locked entry, hands the focus on to Unlock.
    auto* focus = screen->AddComponent<MenuFocus>();
    auto* choice = screen->AddComponent<TemplateSelection>();
    choice->family = c.family;
    choice->selectedKey = c.key;
    choice->names = c.names;
    choice->prices = c.prices;
    choice->caption = Label(card, "Entry", "", Vector2(0.5f), {360, 60}, {0, 50}, 34,
                            TextAnchor::MiddleCenter, White, true);
    choice->priceText =
        Label(card, "Price", "", Vector2(0.5f), {300, 40}, {0, 0}, 24, TextAnchor::MiddleCenter, Gold);
    GameObject* badge = Label(card, "Locked", "LOCKED", Vector2(0.5f), {200, 30}, {0, -35}, 20,
                              TextAnchor::MiddleCenter, GarageUi::ButtonRed)
                            ->gameObject;
    choice->lockedBadge = badge;
    GarageUi::Action(card, "Previous", "<", Vector2(0.5f), {60, 60}, {-220, 50}, choice, "Previous", {},
                     ButtonGrey, 30);
    GarageUi::Action(card, "Next", ">", Vector2(0.5f), {60, 60}, {220, 50}, choice, "Next", {}, ButtonGrey,
                     30);
    choice->selectButton = GarageUi::Action(card, "Select", "SELECT", Vector2(0.5f), {200, 56}, {0, -100},
                                            choice, "Select", {}, GarageUi::ButtonGreen, 26)
                               ->gameObject;
    choice->unlockButton = GarageUi::Action(card, "Unlock", "UNLOCK", Vector2(0.5f), {200, 56}, {0, -100},
                                            choice, "Unlock", {}, GarageUi::ButtonOrange, 26)
                               ->gameObject;
    focus->first = choice->selectButton->GetComponent<Selectable>();
    Button* backButton = GarageUi::Action(card, "Back", "BACK", Vector2(0.5f), {140, 44}, {0, -160}, nullptr,
                                          "", {}, ButtonGrey, 20);
    Switch(backButton, menu, c.name, back);
    screen->SetActive(false);
    return choice;
}

} // namespace

void BuildMainMenu() {
    Backdrop3D();
    GameObject* canvasObject = GameObject::Create("MenuCanvas");
    canvasObject->AddComponent<Canvas>();
    // Every button is reachable with the keys and the gamepad, the focused one framed.
    auto* navigation = canvasObject->AddComponent<MenuNavigation>();
    Transform* canvas = &canvasObject->transform;
    auto* menu = canvasObject->AddComponent<MainMenu>();
    menu->startingScore = StartingCoins;

    Label(canvas, "Title", "CHECKPOINT RIDE", {0.5f, 1}, {800, 80}, {0, -70}, 54, TextAnchor::MiddleCenter,
          Gold, true);
    Label(canvas, "CoinsCaption", "COINS", {1, 1}, {120, 40}, {-242, -40}, 22, TextAnchor::MiddleRight);
    menu->totalCoins = Label(canvas, "TotalCoins", "0", {1, 1}, {160, 40}, {-90, -40}, 26,
                             TextAnchor::MiddleLeft, Gold, true);

    GameObject* main = Element(canvas, "MainPanel", Vector2(0.5f), {1280, 720}, {0, 0});
    Transform* card = GarageUi::Card(&main->transform, "Card", "", {340, 400}, {-380, -40});
    struct Entry {
        const char* name;
        const char* caption;
        Vector4 colour;
    };
    const Entry entries[] = {{"PlayButton", "PLAY", GarageUi::ButtonGreen},
                             {"GarageButton", "HIGHWAY GARAGE", ButtonBlue},
                             {"MoreGamesButton", "MORE GAMES", ButtonBlue},
                             {"ExitButton", "QUIT", ButtonGrey}};
    float y = 120;
    auto* focus = main->AddComponent<MenuFocus>();
    for (const Entry& e : entries) {
        Button* b = GarageUi::Action(card, e.name, e.caption, Vector2(0.5f), {280, 60}, {0, y}, nullptr, "",
                                     {}, e.colour, 24);
        if (!focus->first) focus->first = b;
        const std::string name = e.name;
        if (name == "PlayButton") Switch(b, *menu, "MainPanel", "LevelScreen");
        if (name == "GarageButton") b->BindOperation(menu, "LoadLevel", {std::string("Garage")});
        if (name == "MoreGamesButton")
            b->BindOperation(menu, "OpenDeveloper", {LinkSettings::Instance().developerId});
        if (name == "ExitButton") b->BindOperation(menu, "Exit");
        y -= 80;
    }

    // The levels the game has: "Level1", "Level2"... (at least the first, which is logged when
    // it is missing).
    Choice levels{"LevelScreen", "Level", PrefKeys::SelectedLevel, "LEVEL", {}, {}};
    for (int i = 0; i == 0 || Engine::Current().HasScene(TemplateSelection::LevelScene(i)); ++i) {
        levels.names.push_back("LEVEL " + std::to_string(i + 1));
        levels.prices.push_back(i * 2000);
    }
    const Choice driveTypes{"DriveTypeScreen",
                            "DriveType",
                            PrefKeys::SelectedDriveType,
                            "DRIVE TYPE",
                            {"TIME TRIAL", "FREE RIDE", "TIME TRIAL PRO", "FREE RIDE PRO"},
                            {0, 500, 1500, 1500}};
    const Choice bikes{
        "BikeScreen",   "Bike", PrefKeys::SelectedBike, "BIKE", {"ROAD BIKE", "MOUNTAIN BIKE", "BMX"},
        {0, 1000, 3000}};
    TemplateSelection* level = ChoiceScreen(canvas, *menu, levels, "MainPanel");
    TemplateSelection* drive = ChoiceScreen(canvas, *menu, driveTypes, "LevelScreen");
    TemplateSelection* bike = ChoiceScreen(canvas, *menu, bikes, "DriveTypeScreen");
    level->nextScreen = drive->gameObject;
    drive->nextScreen = bike->gameObject;
    for (TemplateSelection* s : {level, drive, bike}) {
        s->coinsText = menu->totalCoins;
        // Escape and B go back a screen, as the screen's Back button does.
        Transform* back = s->transform->Find("Card/Back");
        PR_REQUIRE_OR(back, continue, "menu: the screen '", s->gameObject->GetName(), "' has no back button");
        navigation->backRoutes.push_back({s->gameObject, back->gameObject->GetComponent<Selectable>()});
    }
}

} // namespace Scenes
