/*
 * Builds the question about ad data as a hidden panel on its own canvas and returns that canvas.
 * The gate component receives the panel to show, the two answers and the start screen's loader, so
 * the start can wait for the player's choice.
 */
#include "content/prefabs/ConsentPanel.h"

#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "content/garage/GarageUi.h"
#include "content/garage/MenuFocus.h"
#include "content/garage/MenuNavigation.h"
#include "content/hud/UiParts.h"
#include "core/StartScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Prefabs {

using namespace UiParts;

GameObject* ConsentPanel(StartScreen* loader) {
    GameObject* canvas = GameObject::Create("ConsentCanvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 40;
    GameObject* panel = GameObject::Create("ConsentPanel", &canvas->transform);
    panel->AddComponent<RectTransform>()->Stretch();
    Backdrop(&panel->transform, "Backdrop", Dim);
    Transform* card = &UiParts::Panel(&panel->transform, "Card", {0.5f, 0.5f}, {900, 430}, {0, 0}, Card)
                           ->gameObject->transform;
    Label(card, "Title", "YOUR ADS, YOUR CHOICE", {0.5f, 1}, {820, 70}, {0, -60}, 40,
          TextAnchor::MiddleCenter, Gold, true);
    Text* question =
        Label(card, "Question",
              "Pedal Rush is free thanks to ads. May our ad partners use data about this device to pick "
              "ads for you? With no, you still see ads, just not chosen for you.",
              {0.5f, 1}, {800, 150}, {0, -175}, 24, TextAnchor::MiddleCenter);
    // The text is far wider than its 800 unit box and needs several lines.
    question->wrap = true;
    // Sits on the canvas, which stays active, because the panel it has to switch on starts
    // inactive.
    auto* gate = canvas->AddComponent<SetUserAccessValueForAdNetworkds>();
    const Vector2 size{300, 70};
    // Centres at -170 and 170 with a width of 300 leave a gap of 40.
    Button* yes = TextButton(card, "YesButton", "YES", {0.5f, 0}, size, {-170, 70});
    // Bound by the method's name as text, so renaming the method means changing this string.
    yes->BindOperation(gate, "SetConsentToYes");
    Button* no = TextButton(card, "NoButton", "NO", {0.5f, 0}, size, {170, 70}, ButtonGrey);
    no->BindOperation(gate, "SetConsentToNo");
    // A keyboard or gamepad answers too: the arrows move a frame between the two, Enter or A
    // presses the framed one. Escape has no way out of the question.
    GarageUi::MarkFocus(yes, size);
    GarageUi::MarkFocus(no, size);
    panel->AddComponent<MenuNavigation>();
    panel->AddComponent<MenuFocus>()->first = yes;
    panel->SetActive(false);
    gate->consentPanelToEnable = panel;
    gate->sceneLoader = loader;
    // Keeps the loader from going ahead in its own start step. It may be null, and then nothing is
    // held back.
    if (loader) loader->executeInStart = false;
    return canvas;
}

} // namespace Prefabs
