#include "content/garage/LoadingScreen.h"

#include "content/hud/UiParts.h"
#include "core/SceneLoader.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace LoadingScreen {

using namespace UiParts;

namespace {

const Vector4 Night{0.04f, 0.06f, 0.11f, 1};
const Vector4 Track{0, 0, 0, 0.55f};

// The bar: a dark track with a gold fill that only the loader moves.
Slider* Bar(Transform* parent) {
    Image* track = Panel(parent, "LoadingBar", {0.5f, 0.5f}, {760, 28}, {0, 0}, Track);
    auto* bar = track->gameObject->AddComponent<Slider>();
    bar->interactable = false;
    bar->navigable = false;
    GameObject* area = GameObject::Create("Fill Area", &track->gameObject->transform);
    area->AddComponent<RectTransform>()->Stretch(Vector2(4.f), Vector2(4.f));
    Image* fill = Backdrop(&area->transform, "Fill", Gold);
    fill->raycastTarget = false;
    bar->fillRect = fill->GetComponent<RectTransform>();
    bar->SetValueWithoutNotify(0);
    return bar;
}

} // namespace

GameObject* Build(Transform* canvas) {
    if (!canvas) {
        GameObject* own = GameObject::Create("LoadingCanvas");
        own->AddComponent<Canvas>()->sortingOrder = 30;
        canvas = &own->transform;
    }
    GameObject* root = GameObject::Create("LoadingScreen", canvas);
    root->AddComponent<RectTransform>()->Stretch();
    // Opaque, so the garage does not show through and no press reaches its menus.
    Backdrop(&root->transform, "Backdrop", Night);
    Transform* card =
        &Panel(&root->transform, "Card", {0.5f, 0.5f}, {880, 420}, {0, 0}, Card)->gameObject->transform;
    Label(card, "Title", "PEDAL RUSH", {0.5f, 1}, {800, 80}, {0, -70}, 60, TextAnchor::MiddleCenter, Gold,
          true);
    Label(card, "Caption", "LOADING THE RIDE", {0.5f, 1}, {800, 40}, {0, -130}, 24, TextAnchor::MiddleCenter);

    auto* loader = root->AddComponent<SceneLoader>();
    loader->executeInStart = true;
    // On by itself, so the ride follows the bar; the button still lets a player go on at once
    // when the screen is set to wait.
    loader->autoLoadNextSceneOnComplete = true;
    loader->loadingBar_I = Bar(card);
    loader->loadingValue_T = Label(card, "LoadingValue", "0%", {0.5f, 0.5f}, {200, 40}, {0, -42}, 28,
                                   TextAnchor::MiddleCenter, White, true);
    Label(card, "Tip", "Pass the traffic close: every near miss builds your combo.", {0.5f, 0}, {800, 34},
          {0, 124}, 20, TextAnchor::MiddleCenter, Vector4(0.75f, 0.8f, 0.9f, 1));

    Button* tap = TextButton(card, "ContinueButton", "TAP TO CONTINUE", {0.5f, 0}, {360, 60}, {0, 56});
    tap->BindOperation(loader, "TapToContinue");
    // The button appears with the focus: a clearly lighter blue shows it has it.
    tap->GetComponent<Image>()->color = White;
    tap->colors.normal = ButtonBlue;
    tap->colors.highlighted = Vector4(0.36f, 0.62f, 0.98f, 1);
    tap->colors.pressed = Vector4(0.1f, 0.3f, 0.6f, 1);
    loader->continueButton = tap->gameObject;
    tap->gameObject->SetActive(false);

    root->SetActive(false);
    return root;
}

} // namespace LoadingScreen
