/*
 * Keeps one vehicle's driving values, paint, wheels and siren in step with a set of saved fields.
 * Awake records the controller's untouched figures and reads the store; OnEnable then points the
 * upgrade components at this vehicle, pushes the fields onto it and sets it on the ground. Code
 * that changes a field afterwards has to call UpdateStats to apply and store it. The siren's
 * on/off switch is separate: ToggleSiren applies and stores it at once. Level calculations start
 * from the recorded figures, so these must be taken before the first UpdateStats.
 */
#include "garage/KQ_ModApplier.h"

#include "core/PrefKeys.h"
#include "core/TemplateSettings.h"
#include "garage/KQ_ModificationUpgrade.h"
#include "garage/KQ_Wheels.h"
#include "garage/SavedColour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRendererBase.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTransaction.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLight.h"
#include "platform/vehicle/WheelCollider.h"

#include <algorithm>
#include <vector>

// The strings are the names under which these members are reached from outside C++ calls, so
// renaming a method must leave its string alone. The three levels are exposed through their
// getters, not through the fields.
PR_DESCRIBE(KQ_ModApplier) {
    type.Operation("UpdateStats", &KQ_ModApplier::UpdateStats);
    type.Operation("CheckGroundGap", &KQ_ModApplier::CheckGroundGap);
    type.Operation("CreateSiren", &KQ_ModApplier::CreateSiren);
    type.Operation("ToggleSiren", &KQ_ModApplier::ToggleSiren);
    type.Property("speedLevel", &KQ_ModApplier::speedLevel);
    type.Property("handlingLevel", &KQ_ModApplier::handlingLevel);
    type.Property("brakeLevel", &KQ_ModApplier::brakeLevel);
    type.Property("bodyColor", &KQ_ModApplier::bodyColor);
    type.Property("wheelIndex", &KQ_ModApplier::wheelIndex);
    type.Property("hasSelectedWheel", &KQ_ModApplier::HasSelectedWheel);
    type.Property("isSirenPurchased", &KQ_ModApplier::isSirenPurchased);
    type.Property("isSirenAttached", &KQ_ModApplier::isSirenAttached);
    type.Property("sirenShown", &KQ_ModApplier::SirenShown);
    type.Property("isNOSPurchased", &KQ_ModApplier::isNOSPurchased);
    type.Property("isTurboPurchased", &KQ_ModApplier::isTurboPurchased);
    type.Property("defMaxSpeed", &KQ_ModApplier::defMaxSpeed);
    type.Property("maxUpgradeSpeed", &KQ_ModApplier::maxUpgradeSpeed);
    type.Property("maxUpgradeHandling", &KQ_ModApplier::maxUpgradeHandling);
    type.Property("maxUpgradeBrake", &KQ_ModApplier::maxUpgradeBrake);
}

namespace {

constexpr const char* MissingLights =
    "Vehicle is missing headlights or brakelights! In order to use sirens, you need to create at least two "
    "headlights and two brakelights for your vehicles.";

// Only a stored 1 counts as on; a missing key or any other number reads as off.
bool SavedFlag(const PreferenceStore& prefs, const std::string& key) {
    return prefs.GetInt(key, 0) == 1;
}

// A saved level outside 0..max (left by an older version or damaged) counts as the nearest end.
int32_t SavedLevel(const PreferenceStore& prefs, const std::string& key, int32_t max) {
    const int32_t level = prefs.GetInt(key, 0);
    // With a maximum of 5, a saved 9 becomes 5 and a saved -2 becomes 0. The store is not
    // corrected here; the next Save writes the clamped level.
    const int32_t kept = std::clamp(level, 0, max);
    if (level != kept)
        Log::Error("customisation: the saved ", key, " = ", level, " is outside 0..", max, "; it counts as ",
                   kept);
    return kept;
}

// With own 200, full 250 and level 2 the share is 2 / 5 = 0.4 and the result 220. The cast keeps
// the division from being done in integers, which would give 0 for every level below 5. Level 15
// gives 3, which the clamp cuts to 1, so it yields 250 as level 5 does.
float AtLevel(float own, float full, int32_t level) {
    return Math::Lerp(own, full, Math::Clamp01(static_cast<float>(level) / KQ_ModApplier::FullLevel));
}

} // namespace

const std::string& KQ_ModApplier::VehicleName() const {
    return gameObject->GetName();
}

// The setters only store the level; the vehicle and the store change at the next UpdateStats.
void KQ_ModApplier::SetSpeedLevel(int32_t level) {
    if (level >= 0 && level <= MaxSpeedLevel) _speedLevel = level;
}
void KQ_ModApplier::SetHandlingLevel(int32_t level) {
    if (level >= 0 && level <= MaxHelperLevel) _handlingLevel = level;
}
void KQ_ModApplier::SetBrakeLevel(int32_t level) {
    if (level >= 0 && level <= MaxHelperLevel) _brakeLevel = level;
}

// Asks the front group alone, since ToggleSiren switches both groups together. False while no
// siren has been made.
bool KQ_ModApplier::SirenShown() const {
    GameObject* front = attachedFrontSiren.Get();
    return front && front->ActiveSelf();
}

void KQ_ModApplier::Awake() {
    carController = gameObject->GetComponent<VehicleController>();
    TakeOwnValues();
    Load();
}

// Must run before ApplyLevels, which writes to the same three controller fields. Taken afterwards,
// an upgraded 220 would pass for the vehicle's own 200 and the upgrade would be counted twice.
void KQ_ModApplier::TakeOwnValues() {
    const VehicleController* car = carController.Get();
    PR_REQUIRE(car, "customisation: '", VehicleName(),
               "' has no VehicleController; its upgrades change nothing");
    defMaxSpeed = car->maxspeed;
    defHandling = car->steerHelperStrength;
    defMaxBrake = car->brakeHelperStrength;
}

void KQ_ModApplier::Load() {
    const PreferenceStore& prefs = PreferenceStore::Current();
    const std::string& name = VehicleName();
    LoadWheel();
    _speedLevel = SavedLevel(prefs, PrefKeys::SpeedLevel(name), MaxSpeedLevel);
    _handlingLevel = SavedLevel(prefs, PrefKeys::HandlingLevel(name), MaxHelperLevel);
    _brakeLevel = SavedLevel(prefs, PrefKeys::BrakeLevel(name), MaxHelperLevel);

    // The default paint goes in first, so it stands both when no colour was saved and when the
    // saved text cannot be decoded.
    bodyColor = TemplateSettings::Instance()._defaultBodyColor;
    const std::string colourKey = PrefKeys::BodyColor(name);
    if (prefs.HasKey(colourKey)) {
        const std::optional<Vector4> saved = SavedColour::Decode(prefs.GetString(colourKey));
        if (saved)
            bodyColor = *saved;
        else
            Log::Error("customisation: the saved ", colourKey,
                       " is not a colour; the vehicle shows the default paint");
    }
    isSirenPurchased = SavedFlag(prefs, PrefKeys::Siren(name));
    isSirenAttached = SavedFlag(prefs, PrefKeys::SirenAttached(name));
    isNOSPurchased = SavedFlag(prefs, PrefKeys::NOS(name));
    isTurboPurchased = SavedFlag(prefs, PrefKeys::Turbo(name));
}

// Starts from no wheel and selects one only when the saved position names a catalogue entry that
// has a model. In every other case selectedWheel stays empty, which FitWheel and Save take as
// "leave the wheels alone".
void KQ_ModApplier::LoadWheel() {
    selectedWheel = Prefab();
    const PreferenceStore& prefs = PreferenceStore::Current();
    const std::string key = PrefKeys::SelectedWheel(VehicleName());
    if (!prefs.HasKey(key)) return;
    const int32_t index = prefs.GetInt(key, -1);
    const KQ_Wheels& catalogue = KQ_Wheels::Instance();
    const Wheels* entry = catalogue.Entry(index);
    if (!entry || !entry->wheel) {
        Log::Error("customisation: the saved ", key, " = ", index, " names no wheel of the catalogue of ",
                   catalogue.Count(), "; the vehicle keeps its wheels");
        return;
    }
    wheelIndex = index;
    selectedWheel = entry->wheel;
}

void KQ_ModApplier::OnEnable() {
    // Each upgrade component holds one applier, so the vehicle enabled last is the one they work
    // on.
    for (KQ_ModificationUpgrade* upgrade :
         gameObject->GetEngine().FindObjectsOfType<KQ_ModificationUpgrade>(true))
        upgrade->applier = this;
    // The order matters: UpdateStats may fit wheels of another radius, and CheckGroundGap uses
    // that radius to work out the height.
    UpdateStats();
    CheckGroundGap();
}

void KQ_ModApplier::Update() {
    VehicleController* car = carController.Get();
    if (!car) return;
    // The upper ends only ever rise here: a limit of 180 on a vehicle whose top speed is 200
    // becomes 200, while a limit of 250 stays.
    maxUpgradeSpeed = std::max(maxUpgradeSpeed, car->maxspeed);
    maxUpgradeHandling = std::max(maxUpgradeHandling, car->steerHelperStrength);
    maxUpgradeBrake = std::max(maxUpgradeBrake, car->brakeHelperStrength);
}

void KQ_ModApplier::UpdateStats() {
    ApplyLevels();
    Paint();
    // CreateSiren does not look for an existing siren, so this test is what keeps repeated calls
    // from adding another pair of groups.
    if (isSirenPurchased && !attachedFrontSiren) CreateSiren();
    if (VehicleController* car = carController.Get()) {
        car->useNitro = isNOSPurchased;
        car->useTurbo = isTurboPurchased;
    }
    FitWheel();
    Save();
}

// Works from the recorded own values, not from the controller's current ones, so repeated calls at
// the same level and limits give the same result instead of adding up.
void KQ_ModApplier::ApplyLevels() {
    VehicleController* car = carController.Get();
    if (!car) return;
    car->maxspeed = AtLevel(defMaxSpeed, maxUpgradeSpeed, _speedLevel);
    car->steerHelperStrength = AtLevel(defHandling, maxUpgradeHandling, _handlingLevel);
    car->brakeHelperStrength = AtLevel(defMaxBrake, maxUpgradeBrake, _brakeLevel);
}

void KQ_ModApplier::Paint() {
    MeshRendererBase* body = bodyRenderer.Get();
    PR_REQUIRE(body, "Missing Body Renderer On ModApllier Component");
    // The range is checked before the index is cast to size_t, where -1 would turn into a huge
    // position.
    PR_REQUIRE(materialIndex >= 0 && materialIndex < body->MaterialCount(), "customisation: '", VehicleName(),
               "' paints material ", materialIndex, " of a body with ", body->MaterialCount());
    // The body's own material is painted in place, so that whatever keeps it (the ride's respawn
    // blink) keeps the paint.
    if (const std::shared_ptr<Material>& paint = body->GetMaterials()[static_cast<size_t>(materialIndex)])
        paint->SetColor(Color(bodyColor.x, bodyColor.y, bodyColor.z, bodyColor.w));
}

void KQ_ModApplier::FitWheel() {
    VehicleController* car = carController.Get();
    if (!selectedWheel || !car) return;
    const std::vector<GameObject*> fitted = VehicleController::ChangeWheels(car, selectedWheel);
    // The first fitted model stands for the whole set: its largest extent becomes the radius of
    // every wheel collider.
    const float radius = fitted.empty() ? 0.f : VehicleController::MaxBoundsExtent(fitted.front());
    // A model that draws nothing has no size: the wheels keep theirs rather than shrink to 0.
    PR_REQUIRE(radius > 0, "customisation: wheel model ", wheelIndex, " fitted to '", VehicleName(),
               "' has no size; the wheel colliders keep theirs");
    for (WheelCollider* wheel : car->Wheels())
        if (wheel) wheel->radius = radius;
}

void KQ_ModApplier::Save() {
    const std::string& name = VehicleName();
    // One commit for the whole customisation.
    PreferenceStore::Current().Transaction([&](StoreTransaction& t) {
        // The wheel key is written only when a catalogue wheel is selected. Otherwise the default
        // index 0 would be saved, and the next load would swap the vehicle's own wheels for the
        // first catalogue entry.
        if (selectedWheel) t.SetInt(PrefKeys::SelectedWheel(name), wheelIndex);
        t.SetInt(PrefKeys::SpeedLevel(name), _speedLevel);
        t.SetInt(PrefKeys::HandlingLevel(name), _handlingLevel);
        t.SetInt(PrefKeys::BrakeLevel(name), _brakeLevel);
        t.SetString(PrefKeys::BodyColor(name), SavedColour::Encode(bodyColor));
        // The siren's purchase is saved here, but its on/off state is not; ToggleSiren writes that
        // key.
        t.SetInt(PrefKeys::Siren(name), isSirenPurchased ? 1 : 0);
        t.SetInt(PrefKeys::NOS(name), isNOSPurchased ? 1 : 0);
        t.SetInt(PrefKeys::Turbo(name), isTurboPurchased ? 1 : 0);
    });
}

// Casts a ray 10 units down from the first wheel's centre and changes only the vehicle's height.
// With the origin at 1.0, the wheel at 0.4, ground at 0.1 and radius 0.35, the rise is 0.6 and the
// new height 0.1 + 0.6 + 0.35 = 1.05, which puts the wheel centre at 0.45, one radius above the
// ground. When no ground is hit the height stays, but the vehicle is still woken.
void KQ_ModApplier::CheckGroundGap() {
    const std::vector<WheelCollider*> wheels = gameObject->GetComponentsInChildren<WheelCollider>(true);
    if (!wheels.empty()) {
        const WheelCollider* wheel = wheels.front();
        const Vector3 wheelAt = wheel->transform->Position();
        const Vector3 at = transform->Position();
        // How far the vehicle's origin sits above its wheel (below it for a bike: negative).
        const float rise = at.y - wheelAt.y;
        for (const RaycastHit& hit : Physics::RaycastAll(wheelAt, Vector3(0, -1, 0), 10.f)) {
            // The vehicle's own colliders and triggers are not the ground.
            if (hit.collider && (hit.collider->isTrigger || hit.gameObject->transform.IsChildOf(transform)))
                continue;
            // The package's wheel colliders sit at the wheel's centre and the body rests on its
            // hull, so the wheel belongs one radius above the ground (no spring travel to add).
            transform->SetPosition({at.x, hit.point.y + rise + wheel->radius, at.z});
            break;
        }
    }
    if (VehicleController* car = carController.Get()) car->isSleeping = false;
}

void KQ_ModApplier::CreateSiren() {
    std::vector<VehicleLight*> headLights, brakeLights;
    for (VehicleLight* light : gameObject->GetComponentsInChildren<VehicleLight>(true)) {
        if (light->kind == VehicleLight::Kind::HeadLight) headLights.push_back(light);
        if (light->kind == VehicleLight::Kind::BrakeLight) brakeLights.push_back(light);
    }
    // Both requirements are checked before any group is created, so a vehicle short of lights is
    // not left with half a siren.
    PR_REQUIRE(headLights.size() >= 2 && brakeLights.size() >= 2, MissingLights);
    const Prefab& siren = TemplateSettings::Instance().attachableSiren;
    PR_REQUIRE(siren, "customisation: the settings have no attachable siren to fit to '", VehicleName(), "'");

    Engine& engine = gameObject->GetEngine();
    const Vector3 at = transform->Position();
    const Quaternion facing = transform->Rotation();
    const Vector3 right = transform->Right();
    auto makeGroup = [&](const char* name, const Quaternion& rotation,
                         const std::vector<VehicleLight*>& lights) {
        GameObject* group = GameObject::Create(name, transform);
        GameObject* copy = engine.Instantiate(siren, at, rotation, &group->transform);
        if (copy) {
            // Each lamp goes to a light, moved outwards by a quarter of a unit.
            size_t next = 0;
            for (Transform* lamp : copy->transform.Children()) {
                // Lamps and lights are paired in list order. Lamps beyond the number of lights
                // stay where the copied model has them, and lights beyond the number of lamps get
                // none.
                if (next == lights.size()) break;
                const Vector3 lightAt = lights[next++]->transform->Position();
                // The side is judged in the vehicle's own space, so its heading does not matter: a
                // light at local x -0.6 moves its lamp 0.25 to the left, and one at exactly 0
                // counts as right.
                const float side = transform->InverseTransformPoint(lightAt).x >= 0 ? 1.f : -1.f;
                lamp->SetPosition(lightAt + right * (0.25f * side));
            }
        }
        // A new group takes the loaded switch state, so a siren left off is created hidden.
        group->SetActive(isSirenAttached);
        return group;
    };
    attachedFrontSiren = makeGroup("Front Siren Lights", facing, headLights);
    // The half turn about the vertical axis makes the rear group face backwards.
    attachedRearSiren =
        makeGroup("Rear Siren Lights", facing * Math::AngleAxis(180.f, Vector3(0, 1, 0)), brakeLights);
}

// Does nothing until the siren is both bought and made, so the saved state cannot change without
// lamps to show it.
void KQ_ModApplier::ToggleSiren() {
    if (!isSirenPurchased || !attachedFrontSiren) return;
    isSirenAttached = !isSirenAttached;
    for (const Ref<GameObject>* group : {&attachedFrontSiren, &attachedRearSiren})
        if (GameObject* g = group->Get()) g->SetActive(isSirenAttached);
    PreferenceStore::Current().SetInt(PrefKeys::SirenAttached(VehicleName()), isSirenAttached ? 1 : 0);
}
