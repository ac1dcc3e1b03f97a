/*
 * Turns a car model into a drawn car. A style function fills a Design with measurements and mesh
 * parts, then MakeLooks adds the lenses and merges the parts into one body mesh, beside a wheel
 * mesh and a material that copies share. TrafficCar captures these looks in a prefab whose builder
 * adds the rigid body, collider, lamps and KQ_TrafficCar component. DrawTrafficCar instead keeps
 * them by model name, draws them on an object it is given and returns the box for the caller to
 * make solid. Measurements start from the car's middle at road level, with +z to the front.
 */
#include "content/prefabs/TrafficCar.h"

#include "content/audio/GameClips.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/KQ_TrafficCar.h"

#include <map>
#include <memory>
#include <string>

namespace Prefabs {
namespace {

using Shape = TrafficCarModel::Shape;

// The solid box starts this high above the road, so that a car never rubs on it (any contact
// would stop the car). The wheels below it are drawn only.
constexpr float kClearance = 0.3f;

const Color kGlass(0.12f, 0.16f, 0.21f);
const Color kTrim(0.14f, 0.14f, 0.15f);
const Color kChrome(0.72f, 0.73f, 0.76f);
const Color kHeadLens(0.95f, 0.95f, 0.85f);
const Color kBrakeLens(0.55f, 0.05f, 0.05f);
const Color kSignalLens(0.9f, 0.5f, 0.05f);

// What a body style looks like: its outer size (the solid box), wheels and lamp height, and the
// boxes and other parts its body mesh is made of.
struct Design {
    // These defaults are the sedan's own measurements: Sedan sets only the axles, and the height
    // when it is a taxi.
    float length = 4.5f, width = 1.8f, height = 1.45f;
    float wheelRadius = 0.33f;
    // Each entry gets a wheel on both sides, so three axles make six wheels.
    std::vector<float> axles; // z of each axle
    float lampY = 0.75f;
    // Chooses the wider tyre and the diesel engine loop.
    bool diesel = false;
    std::vector<MeshPart> parts;

    // The centre is baked into the mesh, so the part needs no transform of its own, unlike the
    // tanker's cylinders.
    void Block(const Vector3& size, const Vector3& center, const Color& color) {
        parts.push_back({MeshBuilder::Box(size, color, center)});
    }
    // A glass cabin with a painted roof, `bottom` to `bottom + h` high.
    void Cabin(float w, float l, float z, float bottom, float h, const Color& roof) {
        // The roof takes the top 0.08 of `h`. For the sedan, 0.5 above 0.95 gives glass up to 1.37
        // and a roof up to 1.45, which is the design's height. The roof is 0.02 larger each way,
        // so its sides stand clear of the glass.
        float glass = h - 0.08f;
        Block({w, glass, l}, {0, bottom + glass / 2, z}, kGlass);
        Block({w + 0.02f, 0.08f, l + 0.02f}, {0, bottom + glass + 0.04f, z}, roof);
    }
    // A lower body from the clearance up to `top`, with bumpers at both ends.
    void LowerBody(float top, const Color& paint) {
        Block({width, top - kClearance, length}, {0, (kClearance + top) / 2, 0}, paint);
        // The bumpers reach 0.1 past the body at each end, and so past the solid box, which is
        // `length` long.
        for (float end : {-1.f, 1.f})
            Block({width + 0.04f, 0.16f, 0.12f}, {0, kClearance + 0.1f, end * (length / 2 + 0.04f)}, kTrim);
    }
    // A truck's cab at the front: painted lower half, windscreen and roof.
    void Cab(float l, float bottom, float top, const Color& paint) {
        // Puts the cab's front face at the very front of the car: for the box truck, 3.75 - 0.95 =
        // 2.8.
        float z = length / 2 - l / 2;
        // The paint ends halfway up. The box truck's cab, 0.6 to 2.5, changes to glass at 1.55.
        float glassFrom = bottom + (top - bottom) * 0.5f;
        Block({width - 0.1f, glassFrom - bottom, l}, {0, (bottom + glassFrom) / 2, z}, paint);
        Cabin(width - 0.2f, l - 0.2f, z + 0.05f, glassFrom, top - glassFrom, paint);
    }
    void Chassis(float top) {
        Block({width - 0.5f, top - kClearance, length - 0.2f}, {0, (kClearance + top) / 2, 0}, kTrim);
    }
    // Lenses where the lamps sit.
    void Lenses() {
        // Reads the length, width and lamp height, so it must run after the style has set them.
        // The lenses are 0.04 thick and centred 0.01 outside the ends, which leaves 0.03 standing
        // out from the body.
        float front = length / 2 + 0.01f, back = -front;
        for (float side : {-1.f, 1.f}) {
            Block({0.32f, 0.14f, 0.04f}, {side * (width / 2 - 0.32f), lampY, front}, kHeadLens);
            Block({0.32f, 0.14f, 0.04f}, {side * (width / 2 - 0.32f), lampY, back}, kBrakeLens);
            for (float end : {front, back})
                Block({0.12f, 0.1f, 0.04f}, {side * (width / 2 - 0.09f), lampY, end}, kSignalLens);
        }
    }
};

Design Sedan(const Color& paint, bool taxi) {
    Design d;
    d.axles = {1.4f, -1.4f};
    d.LowerBody(0.95f, paint);
    d.Cabin(1.6f, 2.3f, -0.15f, 0.95f, 0.5f, paint);
    if (taxi) { // the roof sign, inside the solid box
        d.Block({0.6f, 0.18f, 0.25f}, {0, 1.54f, -0.15f}, Color(1, 0.95f, 0.7f));
        // The sign spans 1.45 to 1.63, so the height is raised from the roof to the sign's top.
        d.height = 1.63f;
    }
    return d;
}

Design Hatchback(const Color& paint) {
    Design d;
    d.length = 3.9f, d.width = 1.7f, d.height = 1.5f, d.wheelRadius = 0.31f;
    d.axles = {1.25f, -1.25f};
    d.LowerBody(0.95f, paint);
    d.Cabin(1.52f, 2.1f, -0.5f, 0.95f, 0.55f, paint);
    return d;
}

Design Suv(const Color& paint) {
    Design d;
    d.length = 4.7f, d.width = 1.95f, d.height = 1.85f, d.wheelRadius = 0.4f, d.lampY = 0.95f;
    d.axles = {1.5f, -1.5f};
    d.LowerBody(1.15f, paint);
    d.Cabin(1.8f, 2.9f, -0.35f, 1.15f, 0.7f, paint);
    // The rails span 1.85 to 1.91, just above the solid box, which stops at the height of 1.85.
    for (float side : {-1.f, 1.f}) // roof rails
        d.Block({0.06f, 0.06f, 2.4f}, {side * 0.75f, 1.88f, -0.35f}, kTrim);
    return d;
}

Design Van(const Color& paint) {
    Design d;
    d.length = 5.0f, d.width = 2.0f, d.height = 2.3f, d.wheelRadius = 0.36f, d.lampY = 0.8f;
    d.axles = {1.7f, -1.6f};
    d.LowerBody(1.0f, paint);
    d.Block({d.width, 1.3f, 3.9f}, {0, 1.65f, -0.55f}, paint); // the load space
    // The cab fills z 1.4 to 2.4, ahead of the load space: glass from 1.0 to 1.8, then paint up to
    // the height of 2.3.
    d.Block({d.width - 0.1f, 0.8f, 1.0f}, {0, 1.4f, 1.9f}, kGlass);
    d.Block({d.width, 0.5f, 1.0f}, {0, 2.05f, 1.9f}, paint);
    // One box goes right through the van; being 0.02 wider than the body, it shows only as a thin
    // pane on each side.
    d.Block({d.width + 0.02f, 0.4f, 1.2f}, {0, 1.7f, 0.7f}, kGlass); // side windows
    return d;
}

Design Pickup(const Color& paint) {
    Design d;
    d.length = 5.2f, d.width = 1.95f, d.height = 1.85f, d.wheelRadius = 0.4f, d.lampY = 0.85f;
    d.axles = {1.6f, -1.6f};
    d.LowerBody(1.05f, paint);
    d.Cabin(1.8f, 1.9f, 0.45f, 1.05f, 0.8f, paint);
    // The open load bed behind the cab.
    for (float side : {-1.f, 1.f})
        d.Block({0.1f, 0.4f, 2.0f}, {side * (d.width / 2 - 0.05f), 1.25f, -1.55f}, paint);
    // The tailgate ends flush with the rear at z -2.6 and is as high as the side walls, 1.45.
    d.Block({d.width, 0.4f, 0.1f}, {0, 1.25f, -d.length / 2 + 0.05f}, paint);
    return d;
}

Design BoxTruck(const Color& paint) {
    Design d;
    d.length = 7.5f, d.width = 2.4f, d.height = 3.3f, d.wheelRadius = 0.5f, d.lampY = 1.0f, d.diesel = true;
    d.axles = {2.6f, -2.2f, -3.1f};
    d.Chassis(0.75f);
    d.Cab(1.9f, 0.6f, 2.5f, paint);
    // It spans 0.7 to 3.3, so it sets the truck's height, not the cab. Its floor sinks 0.05 into
    // the chassis, and its front at z 1.75 stays 0.1 behind the cab.
    d.Block({d.width, 2.6f, 5.5f}, {0, 2.0f, -1.0f}, Color(0.92f, 0.92f, 0.9f)); // the box
    d.Block({d.width + 0.02f, 0.3f, 5.52f}, {0, 1.0f, -1.0f}, paint);            // its stripe
    return d;
}

Design Tanker(const Color& paint) {
    Design d;
    d.length = 9.5f, d.width = 2.5f, d.height = 3.2f, d.wheelRadius = 0.5f, d.lampY = 1.0f, d.diesel = true;
    d.axles = {3.8f, -2.6f, -3.7f};
    d.Chassis(0.75f);
    d.Cab(2.1f, 0.6f, 2.65f, paint);
    // The cylinder is made round the origin and moved by its transform. With radius 1.2 and centre
    // 1.95 its underside is at 0.75, just on top of the chassis.
    d.parts.push_back(
        {MeshBuilder::Cylinder(1.2f, 6.8f, 20, Axis::Z, kChrome), MeshBuilder::TRS({0, 1.95f, -1.15f})});
    for (float z : {-4.2f, -1.15f, 1.9f}) // bands round the tank
        d.parts.push_back(
            {MeshBuilder::Cylinder(1.22f, 0.12f, 20, Axis::Z, kTrim), MeshBuilder::TRS({0, 1.95f, z})});
    return d;
}

Design Bus(const Color& paint) {
    Design d;
    d.length = 11.f, d.width = 2.55f, d.height = 3.1f, d.wheelRadius = 0.5f, d.lampY = 0.7f, d.diesel = true;
    d.axles = {3.8f, -3.0f};
    // A bus has no separate cabin: one block runs from the clearance to the full height, and the
    // glass and stripe are slightly larger boxes that show through its faces.
    d.Block({d.width, d.height - kClearance, d.length}, {0, (kClearance + d.height) / 2, 0}, paint);
    d.Block({d.width + 0.02f, 0.9f, d.length - 1.6f}, {0, 2.05f, -0.3f}, kGlass); // the window band
    d.Block({d.width - 0.2f, 1.3f, 0.06f}, {0, 1.85f, d.length / 2}, kGlass);     // windscreen
    d.Block({d.width + 0.02f, 0.2f, d.length + 0.02f}, {0, 1.0f, 0}, Color(0.95f, 0.9f, 0.75f));
    return d;
}

Design DesignOf(const TrafficCarModel& m) {
    switch (m.shape) {
    case Shape::Sedan:
        return Sedan(m.paint, false);
    case Shape::Taxi:
        return Sedan(m.paint, true);
    case Shape::Hatchback:
        return Hatchback(m.paint);
    case Shape::Suv:
        return Suv(m.paint);
    case Shape::Van:
        return Van(m.paint);
    case Shape::Pickup:
        return Pickup(m.paint);
    case Shape::BoxTruck:
        return BoxTruck(m.paint);
    case Shape::Tanker:
        return Tanker(m.paint);
    case Shape::Bus:
        return Bus(m.paint);
    }
    // Reached only by a shape value that no case names; such a model is drawn as a plain sedan.
    return Sedan(m.paint, false);
}

// Everything the copies of one model share: the design, the meshes and the materials.
struct Looks {
    TrafficCarModel model;
    Design design;
    std::shared_ptr<Mesh> body, wheel;
    std::shared_ptr<Material> paint;
};

std::shared_ptr<const Looks> MakeLooks(const TrafficCarModel& model) {
    auto looks = std::make_shared<Looks>();
    looks->model = model;
    looks->design = DesignOf(model);
    Design& d = looks->design;
    // The lenses must join the parts before the merge below, or the body mesh would lack them.
    d.Lenses();
    looks->body = MeshBuilder::Merge(d.parts, model.name + " body");
    // The rim bar below is 0.02 wider than the tyre, so its ends show on both faces of the wheel.
    float tyreWidth = d.diesel ? 0.32f : 0.24f;
    // The tyre, with a bar across the rim that shows it turning.
    looks->wheel = MeshBuilder::Merge(
        {{MeshBuilder::Cylinder(d.wheelRadius, tyreWidth, 16, Axis::X, Color(0.08f, 0.08f, 0.09f))},
         {MeshBuilder::Box({tyreWidth + 0.02f, d.wheelRadius * 1.3f, 0.1f}, Color(0.7f, 0.7f, 0.72f))}},
        model.name + " wheel");
    looks->paint = Material::Create(model.name, Color::White()); // the colours are the meshes'
    return looks;
}

// Makes a lamp as a child of the car with intensity 0, so it stays dark until its intensity is
// raised.
Light* Lamp(const std::string& name, Transform* car, const Vector3& at, LightType type, const Color& color,
            float glow) {
    GameObject* o = GameObject::Create(name, car);
    o->transform.SetLocalPosition(at);
    auto* lamp = o->AddComponent<Light>(type, color, 0.f);
    lamp->glowSize = glow;
    lamp->range = 8;
    return lamp;
}

// Runs once for each copy: the objects and components are new, while the meshes and the material
// come from `looks`.
GameObject* BuildCar(const Looks& looks) {
    const Design& d = looks.design;
    GameObject* root = GameObject::Create(looks.model.name);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = looks.model.mass;
    auto* solid = root->AddComponent<BoxCollider>();
    // The box runs from the clearance to the design's height. A sedan of 1.45 gets a box 1.15
    // high, centred at 0.875.
    solid->size = {d.width, d.height - kClearance, d.length};
    solid->center = {0, (kClearance + d.height) / 2, 0};
    root->AddComponent<MeshRenderer>(looks.body, looks.paint);

    // Added before the wheels and lamps, because the loops below fill its lists as they make each
    // one.
    auto* car = root->AddComponent<KQ_TrafficCar>();
    car->maximumSpeed = looks.model.topSpeed;
    car->bodyCollider = solid;
    car->engineSound = GameClips::Get(d.diesel ? "diesel_engine_loop" : "car_engine_loop");

    int n = 0;
    for (float z : d.axles)
        for (float side : {-1.f, 1.f}) {
            GameObject* wheel = GameObject::Create("Wheel" + std::to_string(n++), &root->transform);
            // A centre one radius above the road makes the tyre just touch it.
            wheel->transform.SetLocalPosition({side * (d.width / 2 - 0.15f), d.wheelRadius, z});
            wheel->AddComponent<MeshRenderer>(looks.wheel, looks.paint);
            car->wheelModels.push_back(wheel);
        }

    Transform* t = &root->transform;
    // The lamps sit 0.05 outside the body, 0.02 beyond the outer face of the lenses, so the lens
    // does not cover them.
    float front = d.length / 2 + 0.05f, back = -front;
    for (float side : {-1.f, 1.f}) {
        const char* s = side < 0 ? "Left" : "Right";
        // These are the same offsets as in Lenses; change both together, or the glow leaves its
        // lens.
        float lampX = side * (d.width / 2 - 0.32f), signalX = side * (d.width / 2 - 0.09f);
        car->headLights.push_back(Lamp(std::string("HeadLamp") + s, t, {lampX, d.lampY, front},
                                       LightType::Spot, Color(1, 0.95f, 0.8f), 0.45f));
        car->brakeLights.push_back(Lamp(std::string("BrakeLamp") + s, t, {lampX, d.lampY, back},
                                        LightType::Point, Color(1, 0.1f, 0.05f), 0.35f));
        // The signals are listed front left, rear left, front right, rear right.
        for (float end : {front, back})
            car->signalLights.push_back(Lamp(std::string(end > 0 ? "FrontSignal" : "RearSignal") + s, t,
                                             {signalX, d.lampY, end}, LightType::Point,
                                             Color(1, 0.55f, 0.05f), 0.3f));
    }
    return root;
}

} // namespace

TrafficCarSolid DrawTrafficCar(const TrafficCarModel& model, GameObject* car) {
    // The looks are kept by name alone and last for the whole run. A second model with a name
    // already used gets the first one's shape and paint, so each different look needs its own
    // name.
    static std::map<std::string, std::shared_ptr<const Looks>> made;
    // A reference to the map's entry, which is created empty for a new name, so the assignment
    // below also stores the looks for later calls.
    std::shared_ptr<const Looks>& looks = made[model.name];
    if (!looks) looks = MakeLooks(model);
    const Design& d = looks->design;
    car->AddComponent<MeshRenderer>(looks->body, looks->paint);
    int n = 0;
    for (float z : d.axles)
        for (float side : {-1.f, 1.f}) {
            GameObject* wheel = GameObject::Create("Wheel" + std::to_string(n++), &car->transform);
            wheel->transform.SetLocalPosition({side * (d.width / 2 - 0.15f), d.wheelRadius, z});
            wheel->AddComponent<MeshRenderer>(looks->wheel, looks->paint);
        }
    // The same box that BuildCar makes solid; here no collider or rigid body is added, and the
    // caller decides whether to use it.
    return {{d.width, d.height - kClearance, d.length}, {0, (kClearance + d.height) / 2, 0}};
}

Prefab TrafficCar(const TrafficCarModel& model) {
    // Made once, when the template is made, and held by the builder, so the looks live as long as
    // it does. These are separate from the ones DrawTrafficCar keeps.
    std::shared_ptr<const Looks> looks = MakeLooks(model);
    return Prefab(model.name, [looks] { return BuildCar(*looks); });
}

const std::vector<TrafficCars>& TrafficTemplates() {
    // Built on the first call and kept, so later calls return the same templates and their copies
    // go on sharing meshes.
    static const std::vector<TrafficCars> templates = [] {
        const TrafficCarModel models[] = {
            {"Traffic_Sedan", Shape::Sedan, Color(0.75f, 0.12f, 0.12f), 16, 1300},
            {"Traffic_Hatchback", Shape::Hatchback, Color(0.35f, 0.65f, 0.9f), 15, 1100},
            {"Traffic_SUV", Shape::Suv, Color(0.15f, 0.35f, 0.22f), 16, 2000},
            {"Traffic_Taxi", Shape::Taxi, Color(0.98f, 0.78f, 0.1f), 17, 1300},
            {"Traffic_Van", Shape::Van, Color(0.9f, 0.9f, 0.92f), 14, 2300},
            {"Traffic_Pickup", Shape::Pickup, Color(0.9f, 0.45f, 0.1f), 15, 2200},
            {"Traffic_BoxTruck", Shape::BoxTruck, Color(0.15f, 0.3f, 0.7f), 12, 7000},
            {"Traffic_Tanker", Shape::Tanker, Color(0.45f, 0.15f, 0.5f), 11, 12000},
            {"Traffic_Bus", Shape::Bus, Color(0.2f, 0.55f, 0.3f), 12, 11000},
        };
        std::vector<TrafficCars> list;
        for (const TrafficCarModel& m : models)
            list.push_back({TrafficCar(m), 1});
        return list;
    }();
    return templates;
}

} // namespace Prefabs
