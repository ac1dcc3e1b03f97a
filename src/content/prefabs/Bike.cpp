/*
 * Assembles two kinds of bike from simple meshes: one for the player and one that rides by itself.
 * Both start from a root with a rigid body, get the same gliding hull, and have the same bike and
 * rider drawn under a separate body object. The drawing step hands back pointers to the moving
 * parts, and each builder wires them into its own components: the player's handler, vehicle
 * controller and garage changes, or the self-riding script and wheel spinner. Children are created
 * before the components that are given them, so that order has to be kept.
 */
#include "content/prefabs/Bike.h"

#include "checkpoint/EnvGenerate.h"
#include "content/audio/GameClips.h"
#include "content/prefabs/RideParticles.h"
#include "content/prefabs/WheelModels.h"
#include "garage/KQ_ModApplier.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceFactory.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLight.h"
#include "platform/vehicle/WheelCollider.h"
#include "ride/Biker.h"
#include "ride/KQ_Bomb.h"
#include "ride/KQ_PlayerHandler.h"
#include "ride/WheelRotator.h"

namespace Prefabs {
namespace {

// The position is local to the parent, so a part moves with everything it hangs on.
GameObject* Part(const std::string& name, Transform* parent, const Vector3& at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    return o;
}

// Names the material after the object and returns the renderer, so a caller can keep it for later
// repainting. The rider's limbs ask for the skinned renderer; rigid pieces such as the helmet and
// the feet take the default.
template <typename R = MeshRenderer> R* Draw(GameObject* o, std::shared_ptr<Mesh> mesh, const Color& color) {
    return o->AddComponent<R>(std::move(mesh), Material::Create(o->GetName(), color));
}

// The turning wheel: its model is a child, which the garage's wheel change replaces.
GameObject* Wheel(const std::string& name, Transform* parent, float z) {
    // The height equals the radius and the mounting height of the wheel colliders in BuildBike, so
    // the three belong together.
    GameObject* w = Part(name, parent, {0, 0.33f, z});
    BuildWheelModel(WheelStyle::Spoked, &w->transform);
    return w;
}

// What five speed upgrades add to a bike's top speed, in km/h.
constexpr float UpgradeTopSpeed = 40;

// How far the coin magnet pulls coins in from.
constexpr float MagnetReach = 6;

// A thin ring on the road around the bike, as wide as the magnet reaches.
std::shared_ptr<Mesh> MagnetRing() {
    // Built on the first call and then shared by each bike that asks for it.
    static const std::shared_ptr<Mesh> ring = [] {
        std::vector<MeshPart> parts;
        constexpr int Segments = 32;
        constexpr float Radius = MagnetReach;
        for (int i = 0; i < Segments; ++i) {
            float a = 360.f * i / Segments;
            float rad = a * Math::Deg2Rad;
            // The magnet object sits 0.5 above the bike's origin, so -0.45 leaves the ring 0.05
            // above it.
            parts.push_back({MeshBuilder::Box({1.25f, 0.02f, 0.08f}),
                             MeshBuilder::TRS({Radius * std::sin(rad), -0.45f, Radius * std::cos(rad)},
                                              Math::Euler(0, a + 90, 0))});
        }
        return MeshBuilder::Merge(parts, "coin magnet ring");
    }();
    return ring;
}

// The rider: torso, head, arms and legs on a small bone chain. The feet follow goal objects.
GameObject* Rider(Transform* parent, const Color& shirt) {
    Color skin(0.93f, 0.76f, 0.62f), trousers(0.15f, 0.18f, 0.3f);
    // The rider's own object carries the physics and the scripts; the drawn bones start one level
    // down, at the hips.
    GameObject* rider = Part("Biker", parent, {0, 0.95f, -0.15f});
    GameObject* hips = Part("Hips", &rider->transform, {0, 0, 0});
    Draw<SkinnedMeshRenderer>(hips, MeshBuilder::Box({0.34f, 0.16f, 0.22f}), trousers);
    GameObject* spine = Part("Spine", &hips->transform, {0, 0.1f, 0.05f});
    spine->transform.SetLocalEulerAngles({25, 0, 0});
    // The box is 0.5 high and centred at 0.25, so it starts at the joint and the spine bends at
    // its base, not its middle.
    Draw<SkinnedMeshRenderer>(spine, MeshBuilder::Box({0.36f, 0.5f, 0.22f}, Color::White(), {0, 0.25f, 0}),
                              shirt);
    GameObject* head = Part("Head", &spine->transform, {0, 0.62f, 0});
    Draw<SkinnedMeshRenderer>(head, MeshBuilder::Sphere(0.12f, 12, 8), skin);
    GameObject* helmet = Part("Helmet", &head->transform, {0, 0.04f, 0});
    Draw(helmet, MeshBuilder::Sphere(0.135f, 12, 8), shirt);
    // -1 builds the left side and 1 the right; the sign mirrors the x offsets and picks the name
    // prefix.
    for (int side : {-1, 1}) {
        std::string s = side < 0 ? "Left" : "Right";
        GameObject* arm = Part(s + "UpperArm", &spine->transform, {0.2f * side, 0.45f, 0});
        arm->transform.SetLocalEulerAngles({60, 0, 0});
        // A limb's mesh runs from its joint along local z. This one is 0.32 long and centred at
        // 0.16, so it ends where the lower arm is attached; a new length means changing the mesh,
        // its centre and the next joint's offset.
        Draw<SkinnedMeshRenderer>(arm, MeshBuilder::Box({0.09f, 0.09f, 0.32f}, Color::White(), {0, 0, 0.16f}),
                                  shirt);
        GameObject* fore = Part(s + "LowerArm", &arm->transform, {0, 0, 0.32f});
        Draw<SkinnedMeshRenderer>(fore, MeshBuilder::Box({0.08f, 0.08f, 0.3f}, Color::White(), {0, 0, 0.15f}),
                                  skin);
        // The hand has no mesh; it only marks the end of the arm for the bone chain.
        Part(s + "Hand", &fore->transform, {0, 0, 0.3f});
        GameObject* thigh = Part(s + "UpperLeg", &hips->transform, {0.1f * side, -0.05f, 0});
        thigh->transform.SetLocalEulerAngles({-70, 0, 0});
        Draw<SkinnedMeshRenderer>(
            thigh, MeshBuilder::Box({0.12f, 0.12f, 0.42f}, Color::White(), {0, 0, 0.21f}), trousers);
        // Attached at 0.42, the length of the thigh, so that the knee has no gap.
        GameObject* shin = Part(s + "LowerLeg", &thigh->transform, {0, 0, 0.42f});
        shin->transform.SetLocalEulerAngles({110, 0, 0});
        Draw<SkinnedMeshRenderer>(shin, MeshBuilder::Box({0.1f, 0.1f, 0.42f}, Color::White(), {0, 0, 0.21f}),
                                  trousers);
        GameObject* foot = Part(s + "Foot", &shin->transform, {0, 0, 0.42f});
        Draw(foot, MeshBuilder::Box({0.1f, 0.08f, 0.2f}, Color::White(), {0, -0.02f, 0.05f}),
             Color(0.1f, 0.1f, 0.1f));
    }
    // After a crash the rider tumbles off as one body; while riding it follows the bike.
    auto* ragdoll = rider->AddComponent<Rigidbody>();
    ragdoll->mass = 70;
    // Kinematic with its collider off, the rider is neither moved by forces nor pushed away from
    // the hull it sits over. A tumble needs both settings reversed.
    ragdoll->isKinematic = true;
    auto* torso = rider->AddComponent<BoxCollider>();
    torso->center = {0, 0.3f, 0.1f};
    torso->size = {0.4f, 0.9f, 0.4f};
    torso->SetEnabled(false);
    // Comes after the whole chain has been created, because the bones are matched by object name.
    // Renaming a bone above affects this step too.
    rider->AddComponent<Animator>()->MapBonesByName();
    rider->AddComponent<Biker>();
    return rider;
}

// What a drawn bike is made of, for whoever rides it.
struct DrawnBike {
    // The renderer that the garage repaints; it covers the whole frame because the tubes are
    // merged into one mesh.
    MeshRenderer* frame = nullptr;
    GameObject *front = nullptr, *rear = nullptr, *crank = nullptr;
    // An anchor hangs on its pedal and turns with the crank.
    GameObject *leftPedal = nullptr, *rightPedal = nullptr, *leftAnchor = nullptr, *rightAnchor = nullptr;
    // A goal hangs on the root instead and is what the rider's foot aims for. A script has to copy
    // the anchor's place to the goal as the crank turns.
    GameObject *leftGoal = nullptr, *rightGoal = nullptr, *rider = nullptr;
};

// The frame, the wheels, the crank with its level pedals and the rider under `body`; the feet's
// goals (which follow the pedals) sit on `root`, the hands' on the handlebar.
// The rounded, frictionless body a bike glides on, along its length.
GameObject* GlideHull(GameObject* root) {
    GameObject* colliderObject = Part("Collider", &root->transform, {0, 0, 0});
    auto* hull = colliderObject->AddComponent<CapsuleCollider>();
    // The index of the z axis, which is the bike's length.
    hull->direction = 2;
    hull->radius = 0.3f;
    hull->height = 1.8f;
    // Raised by exactly the radius, so the underside of the hull lies at the root's height zero.
    hull->center = {0, 0.3f, 0};
    hull->material.friction = 0;
    return colliderObject;
}

DrawnBike DrawBike(GameObject* root, GameObject* body, const Color& paint) {
    DrawnBike d;
    // One merged mesh means one renderer and one material, so a single colour change repaints
    // every tube, the handlebar and the saddle.
    d.frame = Draw(
        Part("Frame", &body->transform, {0, 0, 0}),
        MeshBuilder::Merge({{MeshBuilder::Box({0.06f, 0.06f, 1.0f}),
                             MeshBuilder::TRS({0, 0.62f, 0}, Math::Euler(-12, 0, 0))},
                            {MeshBuilder::Box({0.06f, 0.55f, 0.06f}),
                             MeshBuilder::TRS({0, 0.55f, -0.2f}, Math::Euler(-15, 0, 0))},
                            {MeshBuilder::Box({0.06f, 0.6f, 0.06f}),
                             MeshBuilder::TRS({0, 0.6f, 0.48f}, Math::Euler(15, 0, 0))},
                            {MeshBuilder::Box({0.55f, 0.05f, 0.05f}), MeshBuilder::TRS({0, 0.95f, 0.56f})},
                            {MeshBuilder::Box({0.2f, 0.06f, 0.28f}), MeshBuilder::TRS({0, 0.86f, -0.3f})}},
                           "frame"),
        paint);
    // The axles sit 0.55 before and behind the middle; the wheel colliders in BuildBike use the
    // same distances.
    d.front = Wheel("WheelFront", &body->transform, 0.55f);
    d.rear = Wheel("WheelRear", &body->transform, -0.55f);

    // The crank turns; its pedals keep level; the feet follow goals that follow the pedals.
    GameObject* crank = d.crank = Part("Pipe", &body->transform, {0, 0.33f, 0});
    Draw(crank, MeshBuilder::Box({0.26f, 0.04f, 0.34f}), Color(0.3f, 0.3f, 0.32f));
    // The pedals are half a turn apart: left starts in front of the crank, right behind it.
    GameObject* leftPedal = d.leftPedal = Part("LeftPedal", &crank->transform, {-0.15f, 0, 0.17f});
    GameObject* rightPedal = d.rightPedal = Part("RightPedal", &crank->transform, {0.15f, 0, -0.17f});
    Draw(leftPedal, MeshBuilder::Box({0.1f, 0.02f, 0.06f}), Color::Black());
    Draw(rightPedal, MeshBuilder::Box({0.1f, 0.02f, 0.06f}), Color::Black());
    d.leftAnchor = Part("LeftFootAnchor", &leftPedal->transform, {0, 0.03f, 0});
    d.rightAnchor = Part("RightFootAnchor", &rightPedal->transform, {0, 0.03f, 0});
    // The goals start exactly on the anchors: crank height 0.33 plus 0.03 above the pedal is 0.36,
    // with the pedal's own x and z. The feet therefore don't jump on the first frame.
    d.leftGoal = Part("LeftFootIK", &root->transform, {-0.15f, 0.36f, 0.17f});
    d.rightGoal = Part("RightFootIK", &root->transform, {0.15f, 0.36f, -0.17f});

    // The rider's shirt and helmet take the frame's colour. Rider() has already added the Biker
    // component that is fetched next.
    d.rider = Rider(&body->transform, paint);
    auto* biker = d.rider->GetComponent<Biker>();
    biker->leftFootIK = d.leftGoal;
    biker->rightFootIK = d.rightGoal;
    // The grips share the handlebar's height and depth, 0.95 and 0.56, and lie just inside its
    // half width of 0.275. Moving the bar in the frame mesh means moving them too.
    biker->leftHandkIK = Part("LeftGrip", &body->transform, {-0.25f, 0.95f, 0.56f});
    biker->rightHandkIK = Part("RightGrip", &body->transform, {0.25f, 0.95f, 0.56f});
    return d;
}

GameObject* BuildBike(const BikeModel& model) {
    GameObject* root = GameObject::Create(model.name);
    root->tag = "Player";
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 90;
    rb->angularDrag = 0;
    // Leaves only the turn about the vertical axis to physics, so the bike can steer but cannot
    // topple. Leaning has to be shown on the body object.
    rb->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;

    // The controller does the driving.
    GameObject* colliderObject = GlideHull(root);

    GameObject* com = Part("COM", &root->transform, {0, 0.45f, 0});
    // What is drawn as the bike and rider hangs on this object, while the hull and the wheel
    // colliders hang on the root, so tilting it leaves the bike's contact with the road alone.
    GameObject* body = Part("Body", &root->transform, {0, 0, 0});
    const DrawnBike drawn = DrawBike(root, body, model.frame);
    MeshRenderer* frame = drawn.frame;
    GameObject *front = drawn.front, *rear = drawn.rear, *crank = drawn.crank;
    GameObject *leftPedal = drawn.leftPedal, *rightPedal = drawn.rightPedal;
    GameObject *leftAnchor = drawn.leftAnchor, *rightAnchor = drawn.rightAnchor;
    GameObject *leftGoal = drawn.leftGoal, *rightGoal = drawn.rightGoal, *rider = drawn.rider;

    if (model.carriesBomb) {
        GameObject* bomb = Part("Bomb", &body->transform, {0, 0.95f, -0.55f});
        Draw(bomb, MeshBuilder::Sphere(0.16f, 12, 8), Color(0.12f, 0.12f, 0.12f));
        // The bomb's blinker, dark until the bomb is armed.
        auto* blinker = Part("BombLight", &bomb->transform, {0, 0.18f, 0})
                            ->AddComponent<Light>(LightType::Point, Color(1, 0.15f, 0.1f), 0.f);
        blinker->glowSize = 0.6f;
        // Added last, when the bomb's mesh and its light already exist.
        bomb->AddComponent<KQ_Bomb>();
    }

    // The coin magnet's reach: shown while a magnet is on, it pulls in the coins it touches.
    GameObject* magnet = Part("CoinMagnet", &root->transform, {0, 0.5f, 0});
    auto* reach = magnet->AddComponent<SphereCollider>();
    // The same constant sizes the drawn ring, so what the player sees matches what is pulled in.
    reach->radius = MagnetReach;
    // A trigger reports overlaps without pushing, so the large sphere doesn't block traffic or
    // scenery.
    reach->isTrigger = true;
    magnet->AddComponent<MeshRenderer>(
        MagnetRing(), Material::CreateTransparent("coin magnet", Color(0.4f, 0.7f, 1, 0.3f)));
    // The ring and the trigger share this object, so one switch shows the ring and starts the
    // pull.
    magnet->SetActive(false);

    // Two headlamps under the handlebar (the low beams light them at night and in the rain) and
    // two brake lamps under the saddle; a siren needs two of each.
    for (int side : {-1, 1}) {
        std::string s = side < 0 ? "Left" : "Right";
        GameObject* headlamp = Part(s + "HeadLamp", &body->transform, {0.06f * side, 0.88f, 0.62f});
        Draw(headlamp, MeshBuilder::Box({0.06f, 0.07f, 0.05f}), Color(0.9f, 0.9f, 0.85f));
        headlamp->AddComponent<VehicleLight>()->kind = VehicleLight::Kind::HeadLight;
        // Created with zero intensity, so the lamp is dark until something raises it; the brake
        // lamp below starts the same way.
        auto* beam = headlamp->AddComponent<Light>(LightType::Spot, Color(1, 0.95f, 0.8f), 0.f);
        beam->glowSize = 0.35f;
        GameObject* tail = Part(s + "BrakeLamp", &body->transform, {0.06f * side, 0.8f, -0.45f});
        Draw(tail, MeshBuilder::Box({0.05f, 0.04f, 0.02f}), Color(0.45f, 0.03f, 0.03f));
        tail->AddComponent<VehicleLight>()->kind = VehicleLight::Kind::BrakeLight;
        tail->AddComponent<Light>(LightType::Point, Color(1, 0.1f, 0.08f), 0.f)->glowSize = 0.22f;
    }

    // Placed behind the rear wheel on the root, so it doesn't tilt with the body.
    GameObject* flame = Part("NitroFlame", &root->transform, {0, 0.4f, -0.9f});
    auto* nitro = flame->AddComponent<ParticleSystem>(RideParticles::NitroFlame());

    // Two colliders stand side by side at each axle, 0.2 apart, although one wheel is drawn there.
    // The controller takes them by index further down, so the order of this list matters.
    std::vector<WheelCollider*> wheels;
    for (auto [name, x, z] :
         {std::tuple{"FrontLeftWheel", -0.1f, 0.55f}, std::tuple{"FrontRightWheel", 0.1f, 0.55f},
          std::tuple{"RearLeftWheel", -0.1f, -0.55f}, std::tuple{"RearRightWheel", 0.1f, -0.55f}}) {
        auto* w = Part(name, &root->transform, {x, 0.33f, z})->AddComponent<WheelCollider>();
        w->radius = 0.33f;
        w->suspensionDistance = 0.2f;
        wheels.push_back(w);
    }

    auto* handler = root->AddComponent<KQ_PlayerHandler>();
    handler->pipe = crank;
    handler->leftPedal = leftPedal;
    handler->rightPedal = rightPedal;
    handler->leftFootIK = leftGoal;
    handler->rightFootIK = rightGoal;
    handler->leftFootIKPedal = leftAnchor;
    handler->rightFootIKPedal = rightAnchor;
    handler->body = body;
    handler->biker = rider;
    handler->nitroPS = nitro;
    handler->_bikerScript = rider->GetComponent<Biker>();
    // These are the turning mounts, not the models on them, so the pointers stay good when the
    // garage replaces a model.
    handler->wheelTransforms = {front, rear};
    handler->colliderObject = colliderObject;
    handler->magnetObj = magnet;
    handler->transparentMaterial = Material::CreateTransparent("Respawn blink", Color(1, 1, 1, 0.3f));

    // Added after the handler so that it takes the rider's parts when it wakes.
    auto* vehicle = root->AddComponent<VehicleController>();
    vehicle->maxspeed = model.maxSpeed;
    vehicle->acceleration = model.acceleration;
    vehicle->steerRate = model.steerRate;
    vehicle->COM = com;
    // The indices follow the creation order above: front left, front right, rear left, rear right.
    vehicle->FrontLeftWheelCollider = wheels[0];
    vehicle->FrontRightWheelCollider = wheels[1];
    vehicle->RearLeftWheelCollider = wheels[2];
    vehicle->RearRightWheelCollider = wheels[3];
    AudioSourceOptions rolling;
    rolling.name = "Rolling Sound";
    rolling.clip = GameClips::Get("engine_loop");
    rolling.volume = 0.12f;
    rolling.loop = true;
    // The loop runs from the moment the bike is built, quietly, and the controller gets the source
    // to work with.
    rolling.playNow = true;
    vehicle->engineSound = AudioSourceFactory::Create(root, rolling);
    vehicle->wheelModelMounts = {front, rear};

    // The garage's paint, wheels and upgrades; the bomb-mode bike is never customised.
    if (!model.carriesBomb) {
        auto* mods = root->AddComponent<KQ_ModApplier>();
        mods->bodyRenderer = frame;
        // The ceiling moves with the model: the default 120 km/h becomes 160 with every speed
        // upgrade.
        mods->maxUpgradeSpeed = model.maxSpeed + UpgradeTopSpeed;
        mods->maxUpgradeHandling = 0.95f;
        mods->maxUpgradeBrake = 1.f;
    }
    return root;
}

GameObject* BuildSelfRidingBike(const BikeModel& model) {
    GameObject* root = GameObject::Create(model.name);
    auto* rb = root->AddComponent<Rigidbody>();
    // Light and held back by the air, so that the push it gives itself each frame settles at a
    // pedalling pace.
    rb->mass = 20;
    rb->drag = 0.35f;
    // Nothing here steers, and with all rotation locked a bump cannot turn the bike off its
    // heading.
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    GlideHull(root);

    GameObject* body = Part("Body", &root->transform, {0, 0, 0});
    // The frame renderer and the rider in the result go unused here, since this bike has no garage
    // changes and no crash handling.
    const DrawnBike drawn = DrawBike(root, body, model.frame);
    auto* spin = root->AddComponent<WheelRotator>();
    spin->wheels = {drawn.front, drawn.rear};
    spin->speed = 6;
    // The x axis is the axle of the drawn wheels.
    spin->direction = {1, 0, 0};
    auto* ride = root->AddComponent<EnvGenerate>();
    // The same crank, pedals, goals and anchors that the player's handler receives, so the feet
    // follow the pedals here too.
    ride->pipe = drawn.crank;
    ride->leftPedal = drawn.leftPedal;
    ride->rightPedal = drawn.rightPedal;
    ride->leftFootIK = drawn.leftGoal;
    ride->rightFootIK = drawn.rightGoal;
    ride->leftFootIKPedal = drawn.leftAnchor;
    ride->rightFootIKPedal = drawn.rightAnchor;
    ride->rb = rb;
    return root;
}

} // namespace

Prefab Bike(const BikeModel& model) {
    // The model is captured by copy, so the prefab stays usable after the caller's object is gone.
    return Prefab(model.name, [model] { return BuildBike(model); });
}

Prefab SelfRidingBike(const BikeModel& model) {
    return Prefab(model.name, [model] { return BuildSelfRidingBike(model); });
}

} // namespace Prefabs
