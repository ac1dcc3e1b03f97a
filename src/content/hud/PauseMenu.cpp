/*
 * Builds the pause canvas once, as a hidden tree that the KQ_OptionsHandler on its root object
 * later shows and hides. BuildPauseMenu creates the handler first, because the helpers store
 * objects in its fields (the button group, the sound ticks) and bind their buttons to its
 * operations by name. The button group and the options sub-menu are siblings under the menu
 * object, so the handler can switch either without the other. Graphics, controls and volume go to
 * KQ_GraphicsLevel components instead. Siblings made later draw on top, which fixes the order of
 * backdrop, card and contents.
 */
#include "content/hud/PauseMenu.h"

#include "content/hud/UiParts.h"
#include "core/KQ_GraphicsLevel.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "ride/KQ_OptionsHandler.h"
#include "ride/RideInputButton.h"

#include <algorithm>

namespace Hud {

using namespace UiParts;

namespace {

const Vector4 TickGreen{0.35f, 0.9f, 0.35f, 1};

// The round pause button at the top right of the ride's display: two bars on a dark disc.
void PauseButton(GameObject* hud) {
    Image* back =
        Panel(&hud->transform, "PauseButton", {1, 1}, {64, 64}, {-56, -110}, Vector4(0, 0, 0, 0.45f));
    back->gameObject->AddComponent<Button>();
    // No operation is bound to this Button, unlike those in the menu: the press goes through
    // RideInputButton as the Pause control.
    back->gameObject->AddComponent<RideInputButton>()->control = RideInput::Control::Pause;
    // Two bars 10 wide at x -9 and 9 leave a gap of 8. They ignore raycasts, so a press on a bar
    // still counts for the button behind it.
    for (float x : {-9.f, 9.f})
        Panel(&back->gameObject->transform, "Bar", {0.5f, 0.5f}, {10, 32}, {x, 0}, White)->raycastTarget =
            false;
}

// A sound button with its tick mark at the left.
GameObject* SoundButton(Transform* parent, const char* name, const char* caption, float x,
                        KQ_OptionsHandler* menu, const char* operation, bool ticked) {
    Button* button = TextButton(parent, name, caption, {0.5f, 0.5f}, {170, 56}, {x, -178}, ButtonGrey, 22);
    button->BindOperation(menu, operation);
    Image* tick = Panel(&button->gameObject->transform, "Tick", {0, 0.5f}, {18, 18}, {22, 0}, TickGreen);
    tick->raycastTarget = false;
    tick->gameObject->SetActive(ticked);
    // The tick is returned, not the button: the handler keeps it to show which of the two states
    // is current.
    return tick->gameObject;
}

void PauseButtons(GameObject* menu, KQ_OptionsHandler* options) {
    GameObject* buttons = GameObject::Create("PauseButtons", &menu->transform);
    buttons->AddComponent<RectTransform>()->Stretch();
    options->pausedButtons = buttons;
    Transform* card =
        &Panel(&buttons->transform, "Card", {0.5f, 0.5f}, {440, 480}, {0, -40}, Card)->gameObject->transform;
    struct Entry {
        const char* name;
        const char* caption;
        const char* operation;
    };
    const Entry entries[] = {{"ResumeButton", "RESUME", "ResumeGame"},
                             {"RestartButton", "RESTART", "RestartGame"},
                             {"GarageButton", "GARAGE", "MainMenu"},
                             {"OptionsButton", "OPTIONS", "OptionsMenu"},
                             {"CameraButton", "CAMERA", "ChangeCamera"}};
    // Rows step down by 66 for buttons 56 high, a gap of 10: y is 190, 124, 58, -8 and -74. A
    // sixth entry would land at -140, on the sound caption at -124.
    float y = 190;
    for (const Entry& e : entries) {
        Button* b = TextButton(card, e.name, e.caption, {0.5f, 0.5f}, {340, 56}, {0, y});
        // Wrapped in std::string because == on two char pointers would compare addresses, not
        // text. Only this operation takes an argument: true opens the sub-menu, and its BACK
        // button passes false.
        if (std::string(e.operation) == "OptionsMenu")
            b->BindOperation(options, e.operation, {true});
        else
            b->BindOperation(options, e.operation);
        y -= 66;
    }
    Label(card, "SoundCaption", "SOUND", {0.5f, 0.5f}, {340, 30}, {0, -124}, 20, TextAnchor::MiddleCenter);
    // The switch lasts while the sound manager stays off, across scene loads: start from it.
    SoundManager* sounds = SoundManager::Instance();
    // Without a sound manager the menu shows ON. With one switched off, `on` is false and the OFF
    // tick is lit instead.
    bool on = !sounds || sounds->gameObject->ActiveSelf();
    options->On_Tick = SoundButton(card, "SoundOnButton", "ON", -90, options, "SoundOn", on);
    options->Off_Tick = SoundButton(card, "SoundOffButton", "OFF", 90, options, "SoundOFF", !on);
}

GameObject* OptionsMenu(GameObject* menu, KQ_OptionsHandler* options) {
    GameObject* root = GameObject::Create("Options", &menu->transform);
    root->AddComponent<RectTransform>()->Stretch();
    Transform* card =
        &Panel(&root->transform, "Card", {0.5f, 0.5f}, {840, 470}, {0, -40}, Card)->gameObject->transform;
    Label(card, "Title", "OPTIONS", {0.5f, 1}, {600, 50}, {0, -36}, 30, TextAnchor::MiddleCenter, White,
          true);
    // The panel's own instance carries the stepper, the controller images and the slider.
    auto* settings = root->AddComponent<KQ_GraphicsLevel>();

    Label(card, "GraphicsCaption", "GRAPHICS", {0, 1}, {200, 40}, {130, -100}, 22, TextAnchor::MiddleLeft);
    const char* names[] = {"LOW", "MEDIUM", "HIGH"};
    // Columns stand at x -70, 95 and 260. The stepper and the controller pictures below use the
    // same three, so a change to 165 here must be made there too.
    for (int level = 0; level < 3; ++level) {
        Button* b = TextButton(card, std::string("Quality") + names[level], names[level], {0.5f, 1},
                               {150, 50}, {-70 + level * 165.f, -100}, ButtonGrey, 22);
        // Each quality button carries a KQ_GraphicsLevel of its own and is bound to that one, not
        // to `settings`; the loop index serves as both its level and the operation's argument.
        auto* quality = b->gameObject->AddComponent<KQ_GraphicsLevel>();
        quality->_graphicsLevel = static_cast<KQ_GraphicsLevel::graphicsLevel>(level);
        quality->defButtonColor = ButtonGrey;
        b->BindOperation(quality, "SetQualityLevel", {level});
    }

    // The stepper starts at the saved level (Medium on a fresh install, as the panel saves it).
    int saved = std::clamp(PreferenceStore::Current().GetInt(PrefKeys::QualityLevel, 1), 0, 2);
    // Counter runs from 1 to 3 while the saved level runs from 0 to 2: a saved 2 gives Counter 3.
    // The clamp keeps a stray stored value from indexing past the three names. In the bindings
    // below, argument 1 steps down and 0 steps up.
    settings->Counter = saved + 1;
    Button* down = TextButton(card, "QualityDown", "<", {0.5f, 1}, {56, 50}, {-70, -165}, ButtonGrey, 26);
    down->BindOperation(settings, "Quality", {1});
    settings->Quality_Text =
        Label(card, "QualityText", QualitySettings::Names()[static_cast<size_t>(saved)], {0.5f, 1}, {200, 50},
              {95, -165}, 24, TextAnchor::MiddleCenter, White, true);
    Button* up = TextButton(card, "QualityUp", ">", {0.5f, 1}, {56, 50}, {260, -165}, ButtonGrey, 26);
    up->BindOperation(settings, "Quality", {0});

    Label(card, "ControlsCaption", "CONTROLS", {0, 1}, {200, 40}, {130, -245}, 22, TextAnchor::MiddleLeft);
    const char* controls[] = {"KEYS", "BUTTONS", "TILT"};
    for (int type = 0; type < 3; ++type) {
        Image* image = Panel(card, std::string("Controller") + controls[type], {0.5f, 1}, {150, 60},
                             {-70 + type * 165.f, -245}, ButtonGrey);
        // The first child is the selection mark.
        Image* mark =
            Panel(&image->gameObject->transform, "Selected", {0.5f, 0}, {150, 6}, {0, 3}, TickGreen);
        mark->raycastTarget = false;
        mark->gameObject->SetActive(false);
        // Added after the mark on purpose: made earlier, the label would become the first child
        // and be taken for the selection mark.
        Label(&image->gameObject->transform, "Label", controls[type], Vector2(0.5f), {150, 60}, Vector2(0.f),
              20, TextAnchor::MiddleCenter, White, true);
        image->gameObject->AddComponent<Button>()->BindOperation(settings, "SetControllerType", {type});
        // Pushed in type order, so an image's index equals the argument its button passes: 0 for
        // KEYS, 1 for BUTTONS, 2 for TILT.
        settings->controllerImages.push_back(image);
    }

    Label(card, "VolumeCaption", "VOLUME", {0, 1}, {200, 40}, {130, -325}, 22, TextAnchor::MiddleLeft);
    Slider* slider = FillSlider(card, "Volume", {0.5f, 1}, {480, 20}, {95, -325}, 1, 0.5f);
    // Bound after FillSlider has set the starting value of 1, so building the menu does not itself
    // call SetSound.
    slider->BindOperation(settings, "SetSound");
    settings->soundSlider = slider;

    Button* back = TextButton(card, "BackButton", "BACK", {0.5f, 0}, {240, 56}, {0, 50});
    back->BindOperation(options, "OptionsMenu", {false});
    // Hidden separately from the menu, so that opening the pause menu brings up the buttons
    // without the options.
    root->SetActive(false);
    return root;
}

} // namespace

KQ_OptionsHandler* BuildPauseMenu(GameObject* hud) {
    // A null `hud` costs only the on-screen pause button; the menu is built all the same.
    if (hud) PauseButton(hud);
    GameObject* canvasObject = GameObject::Create("PauseCanvas");
    canvasObject->AddComponent<Canvas>()->sortingOrder = 20;
    auto* options = canvasObject->AddComponent<KQ_OptionsHandler>();
    GameObject* menu = GameObject::Create("PauseMenu", &canvasObject->transform);
    menu->AddComponent<RectTransform>()->Stretch();
    options->pausedMenu = menu;
    Backdrop(&menu->transform, "Backdrop", Dim);
    Label(&menu->transform, "Title", "PAUSED", {0.5f, 1}, {600, 70}, {0, -70}, 48, TextAnchor::MiddleCenter,
          White, true);
    PauseButtons(menu, options);
    options->optionsMenu = OptionsMenu(menu, options);
    menu->SetActive(false);
    return options;
}

} // namespace Hud
