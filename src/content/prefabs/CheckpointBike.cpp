/*
 * Builds the checkpoint ride's bike once as a prefab, along with the payout popup its crash
 * controller spawns. Physics sees just an upright box; the visible motion happens in nested
 * objects below it. The outer pivot is tilted by the drive, the one inside it tips over in a
 * crash, and the rider inside the frame is thrown separately. One animator on the rider links the
 * crash controller to the fall of the bike.
 */
#include "content/prefabs/CheckpointBike.h"

#include "checkpoint/CollisionController.h"
#include "checkpoint/RiderFall.h"
#include "content/audio/GameClips.h"
#include "content/hud/UiParts.h"
#include "content/prefabs/WheelModels.h"
#include "platform/anim/Animator.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/EngineAudio.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <vector>

namespace Prefabs {
namespace {

// Takes no material, because the callers put the colour into the mesh itself.
GameObject* Draw(const std::string& name, Transform* parent, const Vector3& at, std::shared_ptr<Mesh> mesh) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->AddComponent<MeshRenderer>(std::move(mesh));
    return o;
}

// The payout popup: a gold number in the middle of the screen that goes after a second.
Prefab Popup() {
    // The prefab is made once; the lambda runs again for each popup that is spawned.
    static const Prefab popup("ScorePopup", [] {
        GameObject* root = GameObject::Create("ScorePopup");
        root->AddComponent<Canvas>()->sortingOrder = 5;
        UiParts::Label(&root->transform, "Payout", "", {0.5f, 0.62f}, {400, 80}, {0, 0}, 54,
                       TextAnchor::MiddleCenter, UiParts::Gold, true);
        // The removal is scheduled at creation, so whoever spawns a popup needn't keep track of
        // it. It lasts 1.2 seconds.
        Engine::Current().Destroy(root, 1.2f);
        return root;
    });
    return popup;
}

GameObject* BuildBike() {
    GameObject* root = GameObject::Create("CheckpointBike");
    root->tag = "Player";
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 90;
    // With rotation locked the box stays upright, and the lean and wheelie remain purely visual.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    auto* box = root->AddComponent<BoxCollider>();
    box->size = {0.6f, 1.6f, 1.8f};
    // Half of the 1.6 height, so the box stands on the root's origin.
    box->center = {0, 0.8f, 0};

    // Tilted about the contact patch: the wheelie lifts the front about the rear wheel.
    GameObject* pivot = GameObject::Create("Body", &root->transform);
    // The pivot lies under the rear axle. The frame's offset of 0.55 below cancels this one, so at
    // rest the bike is centred on the root while turning about the rear contact patch.
    pivot->transform.SetLocalPosition({0, 0, -0.55f});
    // After a crash the bike goes down on its left side, about the line under both wheels.
    GameObject* tip = GameObject::Create("Tip", &pivot->transform);
    GameObject* body = GameObject::Create("Frame", &tip->transform);
    body->transform.SetLocalPosition({0, 0, 0.55f});
    Color frame(0.1f, 0.55f, 0.9f);
    std::vector<Ref<GameObject>> wheels;
    // The rear wheel comes first in the list, then the front.
    for (float z : {-0.55f, 0.55f}) {
        GameObject* wheel = GameObject::Create("Wheel", &body->transform);
        // Raised by its own radius, so the tyre just touches the road.
        wheel->transform.SetLocalPosition({0, WheelModelRadius, z});
        BuildWheelModel(WheelStyle::Spoked, &wheel->transform);
        wheels.emplace_back(wheel);
    }
    Draw("Tube", &body->transform, {0, 0.6f, 0}, MeshBuilder::Box({0.06f, 0.06f, 1.0f}, frame));
    Draw("Seat", &body->transform, {0, 0.85f, -0.3f}, MeshBuilder::Box({0.1f, 0.5f, 0.06f}, frame));
    Draw("Bars", &body->transform, {0, 0.95f, 0.45f},
         MeshBuilder::Box({0.5f, 0.05f, 0.05f}, Color(0.2f, 0.2f, 0.2f)));
    // The rider, thrown onto the road beside the bike when it goes down.
    GameObject* rider = GameObject::Create("Rider", &body->transform);
    Color shirt(0.95f, 0.4f, 0.1f), skin(0.9f, 0.72f, 0.55f), legs(0.15f, 0.18f, 0.3f);
    Draw("Torso", &rider->transform, {0, 1.3f, -0.05f}, MeshBuilder::Box({0.36f, 0.6f, 0.25f}, shirt));
    Draw("Head", &rider->transform, {0, 1.75f, 0.05f}, MeshBuilder::Sphere(0.14f, 12, 8, skin));
    for (float x : {-0.12f, 0.12f})
        Draw("Leg", &rider->transform, {x, 0.75f, -0.05f}, MeshBuilder::Box({0.12f, 0.55f, 0.14f}, legs));
    auto* animator = rider->AddComponent<Animator>();
    auto* thrown = rider->AddComponent<RiderFall>();
    thrown->fallenEuler = {0, 0, 17};
    thrown->fallenOffset = {0.2f, 0, -0.7f};
    thrown->fallTime = 0.7f;
    auto* down = tip->AddComponent<RiderFall>();
    // The animator lives on the rider, not on this object, so it is handed over. Bike and rider
    // thus react to the same state.
    down->animator = animator;
    down->fallenEuler = {0, 0, 75};
    down->fallTime = 0.5f;

    auto* drive = root->AddComponent<BikeDrive>();
    // The drive gets the outer pivot, never the tip object, so its tilt and the fall don't
    // overwrite each other's rotation.
    drive->body = pivot;
    drive->wheels = wheels;
    drive->wheelRadius = WheelModelRadius;
    drive->wheelieAngle = 42; // the front wheel well up, so the wheelie reads from the chase camera
    auto* sound = root->AddComponent<EngineAudio>();
    sound->engineClip = GameClips::Get("engine_loop");
    auto* crash = root->AddComponent<CollisionController>();
    crash->deadAnimation = animator;
    crash->collisionSound = GameClips::Get("crash");
    crash->deadSound = GameClips::Get("crash");
    crash->scorePrefab = Popup();
    GameObject* popupAt = GameObject::Create("ScorePosition", &root->transform);
    // Just above the rider's head, whose top is at 1.75 + 0.14 = 1.89.
    popupAt->transform.SetLocalPosition({0, 2.2f, 0});
    crash->scorePosition = popupAt;
    return root;
}

} // namespace

Prefab CheckpointBike() {
    static const Prefab bike("CheckpointBike", [] { return BuildBike(); });
    return bike;
}

} // namespace Prefabs
