#pragma once
// The garage's customisation panel: three tabs (paint, wheels, upgrades), six stat bars and
// six level texts for the vehicle on display, and the operations the tabs' buttons call. Every
// operation acts on the first active KQ_ModApplier of the scene, the one of the vehicle on
// display (the carousel keeps the others inactive), and does nothing when there is none.
//
// Paint and wheels change the vehicle for free; the buttons (KQ_ModificationColor, …Wheel,
// …Upgrade) decide when to charge. Purchases take the coins and write what was bought in one
// store transaction through Data_Container, so the coin display follows.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

class Button;
class KQ_MainMenuHandler;
class KQ_ModApplier;
class Slider;
class Text;
class VehicleController;

class KQ_ModHandler : public Component {
    PR_COMPONENT(KQ_ModHandler, Component)
public:
    // The active tab button's colour.
    static constexpr Vector4 ActiveTabColor{0.65f, 1.f, 0.f, 1.f};
    // Full scale of the stat bars: top speed in km/h, and the vehicle package's helper strengths,
    // which run from 0 to 1.
    static constexpr float SpeedScale = 360.f;
    static constexpr float HelperScale = 1.f;

    Ref<KQ_MainMenuHandler> menuHandler; // found at creation
    Ref<VehicleController> currentCar;   // the garage's vehicle on display, every frame
    Ref<KQ_ModApplier> currentApplier;
    Ref<GameObject> colorClass, wheelClass, upgradesClass; // the three tabs' contents
    Ref<Button> bodyPaintButton, rimButton, upgradeButton; // the three tab buttons
    Vector4 orgButtonColor{1.f};                           // taken from bodyPaintButton at creation
    Ref<Slider> speedBar, handlingBar, brakeBar, maxSpeedBar, maxHandlingBar, maxBrakeBar;
    Ref<Text> speedUpgradeLevel, handlingUpgradeLevel, brakeUpgradeLevel, sirenUpgradeLevel, nosUpgradeLevel,
        turboUpgradeLevel;

    // The first active applier of the scene, or none.
    static KQ_ModApplier* ActiveApplier();
    // The same, found quickly: the garage's applier on display when it is active.
    KQ_ModApplier* Applier() const;
    // The panel of the loaded scenes (the one above `from` first), or none.
    static KQ_ModHandler* Find(const Component* from);

    // Tabs.
    void ChooseClass(GameObject* activeClass);
    // For buttons, by field name; an empty name closes every tab and unmarks every tab button.
    void ChooseClassNamed(const std::string& field); // "colorClass", "wheelClass", "upgradesClass"
    void CheckButtonColors(Button* activeButton);
    void CheckButtonColorsNamed(const std::string& field); // "bodyPaintButton", "rimButton", "upgradeButton"

    // Customisation of the vehicle on display.
    void ChangeChassisColor(const Vector4& color);
    void ChangeChassisColorRGBA(float r, float g, float b, float a);
    void ChangeWheels(int32_t wheelIndex);
    void UpgradeSpeed();
    void UpgradeHandling();
    void UpgradeBrake();
    void UpgradeSiren();
    void UpgradeNOS();
    void UpgradeTurbo();
    // Takes `price` coins and writes `prefsKey` = 1 together; refused, with nothing changed, when
    // the balance is short or the key holds 1 already. Returns whether it was bought.
    bool BuyProperty(int32_t price, const std::string& prefsKey);

    void Awake() override;
    void Update() override;

private:
    GameObject* TabNamed(const std::string& field) const;
    Button* TabButtonNamed(const std::string& field) const;
    void MoveBars();
    void ShowLevels();
};
