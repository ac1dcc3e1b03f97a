/*
 * Keeps the customisation panel in step with the garage and carries out what its buttons ask for.
 * Each frame Update() picks the vehicle and applier at the garage's carIndex, then eases the bars
 * and refreshes the level texts from them. The customisation operations take their target from
 * Applier(), change it and then call UpdateStats(). They charge nothing: BuyProperty() takes the
 * coins for paint and wheels, while upgrades are paid for before their operation is called. Tab
 * contents and tab button colours are switched by separate calls, and neither triggers the other.
 */
#include "garage/KQ_ModHandler.h"

#include "core/Data_Container.h"
#include "garage/KQ_MainMenuHandler.h"
#include "garage/KQ_ModApplier.h"
#include "garage/KQ_Wheels.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/log/Check.h"
#include "platform/store/StoreTransaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

#include <algorithm>

// The quoted names are how these operations are reached by name, so they must stay when a method
// is renamed. Where a method has two forms, the one taking a string or plain floats is bound.
PR_DESCRIBE(KQ_ModHandler) {
    type.Operation("ChooseClass", &KQ_ModHandler::ChooseClassNamed);
    type.Operation("CheckButtonColors", &KQ_ModHandler::CheckButtonColorsNamed);
    type.Operation("ChangeChassisColor", &KQ_ModHandler::ChangeChassisColorRGBA);
    type.Operation("ChangeWheels", &KQ_ModHandler::ChangeWheels);
    type.Operation("UpgradeSpeed", &KQ_ModHandler::UpgradeSpeed);
    type.Operation("UpgradeHandling", &KQ_ModHandler::UpgradeHandling);
    type.Operation("UpgradeBrake", &KQ_ModHandler::UpgradeBrake);
    type.Operation("UpgradeSiren", &KQ_ModHandler::UpgradeSiren);
    type.Operation("UpgradeNOS", &KQ_ModHandler::UpgradeNOS);
    type.Operation("UpgradeTurbo", &KQ_ModHandler::UpgradeTurbo);
    type.Operation("BuyProperty", &KQ_ModHandler::BuyProperty);
}

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void Tint(const Ref<Button>& button, const Vector4& colour) {
    if (Button* b = button.Get())
        if (Image* image = b->gameObject->GetComponent<Image>()) image->color = colour;
}

// Covers a share of the remaining gap per frame, so a bar moves fast at first and then settles. At
// 60 frames a second the share is 15 / 60 = 0.25: from 0 towards 0.8 the bar goes to 0.2, then
// 0.35. Setting without notifying keeps the slider's change listeners from running.
void MoveBar(const Ref<Slider>& bar, float target) {
    if (Slider* slider = bar.Get())
        slider->SetValueWithoutNotify(Math::Lerp(slider->Value(), target, Time::DeltaTime() * 15.f));
}

// Called every frame for each level label, so the text is assigned only when it differs.
void ShowText(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get())
        if (t->GetText() != text) t->SetText(text);
}

const char* OnOff(bool on) {
    return on ? "ON" : "OFF";
}

} // namespace

KQ_ModApplier* KQ_ModHandler::ActiveApplier() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<KQ_ModApplier>() : nullptr;
}

// currentApplier is refreshed in Update(), so between frames it can be empty or point at a vehicle
// that was just switched off; the scene search covers both cases.
KQ_ModApplier* KQ_ModHandler::Applier() const {
    KQ_ModApplier* shown = currentApplier.Get();
    return shown && shown->IsActiveAndEnabled() ? shown : ActiveApplier();
}

KQ_ModHandler* KQ_ModHandler::Find(const Component* from) {
    if (from)
        if (KQ_ModHandler* above = from->gameObject->GetComponentInParent<KQ_ModHandler>()) return above;
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindObjectOfType<KQ_ModHandler>(true) : nullptr;
}

void KQ_ModHandler::Awake() {
    // This one button's colour becomes the resting colour of all three tab buttons, so it has to
    // be read before the button is tinted as active.
    if (Button* paint = bodyPaintButton.Get())
        if (Image* image = paint->gameObject->GetComponent<Image>()) orgButtonColor = image->color;
    menuHandler = KQ_MainMenuHandler::Instance();
}

void KQ_ModHandler::Update() {
    if (!menuHandler) menuHandler = KQ_MainMenuHandler::Instance();
    KQ_MainMenuHandler* garage = menuHandler.Get();
    PR_REQUIRE(garage, "customisation: the panel found no garage (KQ_MainMenuHandler) to follow");
    const int32_t index = garage->carIndex;
    // Gives an empty reference for an index outside the list, such as -1, or 3 in a list of 3.
    // Each list is checked against its own size, so their lengths may differ.
    auto at = [index](const auto& list) {
        using Entry = typename std::decay_t<decltype(list)>::value_type;
        return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[static_cast<size_t>(index)]
                                                                       : Entry();
    };
    currentCar = at(garage->currentCarControllers);
    currentApplier = at(garage->currentModAppliers);
    // With either one missing, the bars and texts keep their last values. MoveBars() and
    // ShowLevels() dereference these references unchecked and rely on this test.
    if (!currentCar || !currentApplier) return;
    MoveBars();
    ShowLevels();
}

void KQ_ModHandler::MoveBars() {
    const VehicleController& car = *currentCar;
    const KQ_ModApplier& applier = *currentApplier;
    // The bars show fractions of full scale: a top speed of 270 gives 270 / 360 = 0.75.
    MoveBar(speedBar, car.maxspeed / SpeedScale);
    MoveBar(handlingBar, car.steerHelperStrength / HelperScale);
    MoveBar(brakeBar, car.brakeHelperStrength / HelperScale);
    MoveBar(maxSpeedBar, applier.maxUpgradeSpeed / SpeedScale);
    MoveBar(maxHandlingBar, applier.maxUpgradeHandling / HelperScale);
    MoveBar(maxBrakeBar, applier.maxUpgradeBrake / HelperScale);
}

void KQ_ModHandler::ShowLevels() {
    const KQ_ModApplier& applier = *currentApplier;
    ShowText(speedUpgradeLevel, std::to_string(applier.speedLevel()));
    ShowText(handlingUpgradeLevel, std::to_string(applier.handlingLevel()));
    ShowText(brakeUpgradeLevel, std::to_string(applier.brakeLevel()));
    // The siren reads ON only while it is both bought and shown, so it follows the switch; NOS and
    // turbo show ownership alone.
    ShowText(sirenUpgradeLevel, OnOff(applier.isSirenPurchased && applier.SirenShown()));
    ShowText(nosUpgradeLevel, OnOff(applier.isNOSPurchased));
    ShowText(turboUpgradeLevel, OnOff(applier.isTurboPurchased));
}

GameObject* KQ_ModHandler::TabNamed(const std::string& field) const {
    if (field == "colorClass") return colorClass.Get();
    if (field == "wheelClass") return wheelClass.Get();
    if (field == "upgradesClass") return upgradesClass.Get();
    return nullptr;
}

Button* KQ_ModHandler::TabButtonNamed(const std::string& field) const {
    if (field == "bodyPaintButton") return bodyPaintButton.Get();
    if (field == "rimButton") return rimButton.Get();
    if (field == "upgradeButton") return upgradeButton.Get();
    return nullptr;
}

// The tabs are hidden before the argument is checked, so a null argument leaves none of them open.
void KQ_ModHandler::ChooseClass(GameObject* activeClass) {
    Show(colorClass, false);
    Show(wheelClass, false);
    Show(upgradesClass, false);
    PR_REQUIRE(activeClass, "customisation: ChooseClass was given no tab to show");
    activeClass->SetActive(true);
}

void KQ_ModHandler::ChooseClassNamed(const std::string& field) {
    if (field.empty()) { // closes the open tab
        Show(colorClass, false);
        Show(wheelClass, false);
        Show(upgradesClass, false);
        return;
    }
    GameObject* tab = TabNamed(field);
    // Checked before ChooseClass() hides anything, so an unknown name leaves the open tab as it
    // was.
    PR_REQUIRE(tab, "customisation: ChooseClass(\"", field, "\") names no tab of the panel");
    ChooseClass(tab);
}

// Resets the three buttons first, because the active one is normally among them and a later reset
// would wipe its highlight.
void KQ_ModHandler::CheckButtonColors(Button* activeButton) {
    Tint(bodyPaintButton, orgButtonColor);
    Tint(rimButton, orgButtonColor);
    Tint(upgradeButton, orgButtonColor);
    PR_REQUIRE(activeButton, "customisation: CheckButtonColors was given no tab button");
    if (Image* image = activeButton->gameObject->GetComponent<Image>()) image->color = ActiveTabColor;
}

void KQ_ModHandler::CheckButtonColorsNamed(const std::string& field) {
    if (field.empty()) { // no tab open: every tab button as it was
        Tint(bodyPaintButton, orgButtonColor);
        Tint(rimButton, orgButtonColor);
        Tint(upgradeButton, orgButtonColor);
        return;
    }
    Button* button = TabButtonNamed(field);
    PR_REQUIRE(button, "customisation: CheckButtonColors(\"", field, "\") names no tab button of the panel");
    CheckButtonColors(button);
}

void KQ_ModHandler::ChangeChassisColor(const Vector4& color) {
    KQ_ModApplier* applier = Applier();
    if (!applier) return;
    applier->bodyColor = color;
    applier->UpdateStats();
}

void KQ_ModHandler::ChangeChassisColorRGBA(float r, float g, float b, float a) {
    ChangeChassisColor(Vector4(r, g, b, a));
}

// Does not check ownership; the wheel button does that before calling. selectedWheel and
// wheelIndex describe the same choice and must be written together. With no applier the call ends
// before the index is checked.
void KQ_ModHandler::ChangeWheels(int32_t wheelIndex) {
    KQ_ModApplier* applier = Applier();
    if (!applier) return;
    const KQ_Wheels& catalogue = KQ_Wheels::Instance();
    const Wheels* entry = catalogue.Entry(wheelIndex);
    PR_REQUIRE(entry && entry->wheel, "customisation: ChangeWheels(", wheelIndex,
               ") names no wheel of the catalogue of ", catalogue.Count());
    applier->selectedWheel = entry->wheel;
    applier->wheelIndex = wheelIndex;
    applier->UpdateStats();
}

// Raises the level by one, with no limit check or payment here: the upgrade button's NextStep() is
// what refuses a step past the full level.
void KQ_ModHandler::UpgradeSpeed() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->SetSpeedLevel(applier->speedLevel() + 1);
        applier->UpdateStats();
    }
}

void KQ_ModHandler::UpgradeHandling() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->SetHandlingLevel(applier->handlingLevel() + 1);
        applier->UpdateStats();
    }
}

void KQ_ModHandler::UpgradeBrake() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->SetBrakeLevel(applier->brakeLevel() + 1);
        applier->UpdateStats();
    }
}

// Toggles on every call, so the purchase itself switches the siren once and each later call
// switches it again.
void KQ_ModHandler::UpgradeSiren() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->isSirenPurchased = true;
        applier->UpdateStats();
        applier->ToggleSiren();
    }
}

void KQ_ModHandler::UpgradeNOS() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->isNOSPurchased = true;
        applier->UpdateStats();
    }
}

void KQ_ModHandler::UpgradeTurbo() {
    if (KQ_ModApplier* applier = Applier()) {
        applier->isTurboPurchased = true;
        applier->UpdateStats();
    }
}

bool KQ_ModHandler::BuyProperty(int32_t price, const std::string& prefsKey) {
    Data_Container* data = Data_Container::Instance();
    PR_REQUIRE_OR(data, return false, "customisation: there is no Data_Container to pay with");
    return data->SpendCoins(price, [&](StoreTransaction& t) {
        // The key is read in the same transaction that takes the coins, so buying an owned item
        // again cancels instead of paying twice. With 500 coins and a price of 200, the first
        // purchase leaves 300 and the key at 1; a second leaves both as they are.
        if (t.GetInt(prefsKey, 0) == 1)
            t.Cancel(); // bought already: nothing to pay for
        else
            t.SetInt(prefsKey, 1);
    });
}
