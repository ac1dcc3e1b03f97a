#pragma once
// A vehicle's customisation: paint, wheel model, top speed, handling and braking levels and
// the extras (siren, nitro, turbo). It sits next to the vehicle's VehicleController, loads the
// saved customisation when the vehicle is created, applies it whenever the vehicle becomes
// active (the garage's carousel showing it, a ride spawning it) and saves it again at every
// application. Every key begins with the vehicle object's name (core/PrefKeys.h).
//
// The three levels run from 0 (the vehicle's own values) to 5 (the maxUpgrade… values): each
// level moves a fifth of the way.

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

#include <cstdint>
#include <string>

class MeshRendererBase;
class VehicleController;

class KQ_ModApplier : public Component {
    PR_COMPONENT(KQ_ModApplier, Component)
public:
    static constexpr int32_t MaxSpeedLevel = 5;
    // Handling and braking levels may be set up to 15; above 5 they count as 5.
    static constexpr int32_t MaxHelperLevel = 15;
    static constexpr int32_t FullLevel = 5;

    Ref<VehicleController> carController; // found on this object at creation
    Vector4 bodyColor{1.f};
    Ref<MeshRendererBase> bodyRenderer; // the body whose own material is painted
    int32_t materialIndex = 0;
    Prefab selectedWheel;   // the wheel model to fit; none keeps the vehicle's own
    int32_t wheelIndex = 0; // position of selectedWheel in KQ_Wheels
    bool isSirenPurchased = false;
    bool isSirenAttached = false; // switched on
    bool isNOSPurchased = false;
    bool isTurboPurchased = false;
    Ref<GameObject> attachedFrontSiren, attachedRearSiren; // the siren's lamp groups once made
    int32_t _speedLevel = 0, _handlingLevel = 0, _brakeLevel = 0;
    // The vehicle's own top speed and helper strengths, taken at creation.
    float defMaxSpeed = 0, defHandling = 0, defMaxBrake = 0;
    // What level 5 reaches (raised to the vehicle's current values when below them).
    float maxUpgradeSpeed = 0, maxUpgradeHandling = 0, maxUpgradeBrake = 0;

    int32_t speedLevel() const { return _speedLevel; }
    int32_t handlingLevel() const { return _handlingLevel; }
    int32_t brakeLevel() const { return _brakeLevel; }
    // Each stores a level from 0 up to its maximum and ignores any other.
    void SetSpeedLevel(int32_t level);
    void SetHandlingLevel(int32_t level);
    void SetBrakeLevel(int32_t level);

    // Applies the levels, the paint, the extras and the wheel to the vehicle, then saves them.
    void UpdateStats();
    // Sets the vehicle down on the ground under its first wheel and wakes it.
    void CheckGroundGap();
    // Makes the siren's front and rear lamp groups at the vehicle's head and brake lights.
    void CreateSiren();
    // Switches a bought siren on or off.
    void ToggleSiren();

    // The name the saved keys begin with.
    const std::string& VehicleName() const;
    // Readable state.
    bool SirenShown() const;
    bool HasSelectedWheel() const { return static_cast<bool>(selectedWheel); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void TakeOwnValues();
    void Load();
    void LoadWheel();
    void ApplyLevels();
    void Paint();
    void FitWheel();
    void Save();
};
