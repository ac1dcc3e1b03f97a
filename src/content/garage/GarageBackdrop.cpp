#include "content/garage/GarageBackdrop.h"
#include "content/SceneLook.h"

#include "content/garage/Turntable.h"
#include "core/VehicleCatalogue.h"
#include "garage/KQ_ModApplier.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

#include <vector>

namespace GarageSet {
namespace {

GameObject* Draw(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh,
                 const Color& colour = Color::White()) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(name, colour));
    return o;
}

MeshPart BoxAt(const Vector3& size, const Vector3& at, const Color& colour) {
    return {MeshBuilder::Box(size, colour), MeshBuilder::TRS(at)};
}

GameObject* Lamp(Transform* parent, const Vector3& at, const Color& colour, float intensity, float range) {
    GameObject* o = GameObject::Create("Lamp", parent);
    o->transform.SetLocalPosition(at);
    auto* light = o->AddComponent<Light>(LightType::Point, colour, intensity);
    light->range = range;
    light->glowSize = 0;
    return o;
}

// A workshop: concrete floor with a painted bay, two walls with a stripe, shelves and tyre
// stacks, strip lamps, and the turntable in the middle.
GameObject* Room(Transform*& carousel) {
    GameObject* room = GameObject::Create("GarageRoom");
    Transform* t = &room->transform;
    const Color concrete(0.36f, 0.37f, 0.4f), wall(0.55f, 0.57f, 0.62f), stripe(0.95f, 0.55f, 0.1f),
        shelf(0.25f, 0.27f, 0.32f), lampWhite(1, 0.97f, 0.9f);
    std::vector<MeshPart> shell = {
        BoxAt({16, 0.1f, 16}, {0, -0.05f, 0}, concrete),
        BoxAt({6, 0.012f, 0.12f}, {0, 0.006f, 2.6f}, Color(0.9f, 0.8f, 0.2f)),
        BoxAt({6, 0.012f, 0.12f}, {0, 0.006f, -2.6f}, Color(0.9f, 0.8f, 0.2f)),
        BoxAt({16, 5, 0.2f}, {0, 2.5f, -5}, wall),
        BoxAt({0.2f, 5, 16}, {-5, 2.5f, 0}, wall),
        BoxAt({16, 0.35f, 0.05f}, {0, 1.2f, -4.88f}, stripe),
        BoxAt({0.05f, 0.35f, 16}, {-4.88f, 1.2f, 0}, stripe),
        BoxAt({16, 0.2f, 16}, {0, 5, 0}, Color(0.2f, 0.21f, 0.24f)),
    };
    // Shelves along the back wall with boxes on them.
    for (int i = 0; i < 3; ++i) {
        float x = -3.2f + i * 2.2f;
        for (float y : {0.6f, 1.5f, 2.4f})
            shell.push_back(BoxAt({1.9f, 0.06f, 0.6f}, {x, y, -4.55f}, shelf));
        for (float side : {-0.95f, 0.95f})
            shell.push_back(BoxAt({0.06f, 2.5f, 0.6f}, {x + side, 1.25f, -4.55f}, shelf));
        shell.push_back(BoxAt({0.5f, 0.4f, 0.4f}, {x - 0.4f, 0.83f, -4.55f}, Color(0.7f, 0.3f, 0.2f)));
        shell.push_back(BoxAt({0.4f, 0.3f, 0.4f}, {x + 0.35f, 1.68f, -4.55f}, Color(0.2f, 0.45f, 0.7f)));
    }
    // Strip lamps on the ceiling (their light comes from the lamps below).
    for (float z : {-2.f, 1.f})
        shell.push_back(BoxAt({3, 0.06f, 0.25f}, {0, 4.88f, z}, lampWhite));
    Draw("RoomShell", t, MeshBuilder::Merge(shell, "garage room"));
    // Tyre stacks at the side wall.
    std::vector<MeshPart> tyres;
    for (int i = 0; i < 4; ++i)
        tyres.push_back({MeshBuilder::Cylinder(0.36f, 0.16f, 20, Axis::Y, Color(0.08f, 0.08f, 0.09f)),
                         MeshBuilder::TRS({-4.4f, 0.1f + i * 0.18f, 1.6f})});
    Draw("Tyres", t, MeshBuilder::Merge(tyres, "tyres"));

    // The turntable the carousel bikes stand on.
    GameObject* table =
        Draw("Turntable", t, MeshBuilder::Cylinder(1.7f, 0.08f, 40, Axis::Y, Color(0.72f, 0.74f, 0.8f)));
    table->transform.SetLocalPosition({0, 0.04f, 0});
    GameObject* bikes = GameObject::Create("Carousel", t);
    bikes->transform.SetLocalPosition({0, 0.08f, 0});
    bikes->AddComponent<Turntable>();
    carousel = &bikes->transform;

    Lamp(t, {0, 3.6f, 1.2f}, lampWhite, 1.4f, 9);
    Lamp(t, {2.5f, 2.5f, 2.5f}, Color(0.8f, 0.88f, 1), 0.8f, 8);
    room->SetActive(false); // shown with the vehicle selection
    return room;
}

// A street at dusk: asphalt with markings, pavements, two rows of buildings with lit windows,
// street trees and lamps.
GameObject* City() {
    GameObject* city = GameObject::Create("CityBackdrop");
    Transform* t = &city->transform;
    const Color asphalt(0.17f, 0.18f, 0.2f), pavement(0.5f, 0.5f, 0.52f), window(1, 0.86f, 0.5f);
    std::vector<MeshPart> street = {
        BoxAt({8, 0.1f, 80}, {0, -0.05f, 0}, asphalt),
        BoxAt({4, 0.2f, 80}, {-6, 0.05f, 0}, pavement),
        BoxAt({4, 0.2f, 80}, {6, 0.05f, 0}, pavement),
    };
    for (int i = -10; i <= 10; ++i)
        street.push_back(BoxAt({0.15f, 0.012f, 1.6f}, {0, 0.006f, i * 4.f}, Color(0.92f, 0.92f, 0.88f)));
    // Buildings on both sides, each with rows of windows facing the street.
    const Color fronts[] = {Color(0.45f, 0.38f, 0.5f), Color(0.3f, 0.35f, 0.48f), Color(0.55f, 0.42f, 0.35f),
                            Color(0.35f, 0.42f, 0.4f)};
    for (int side : {-1, 1})
        for (int i = 0; i < 9; ++i) {
            const float height = 8.f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5) * 3.f;
            const float z = -24.f + i * 6.5f;
            const float x = side * 11.f;
            street.push_back(BoxAt({6, height, 6}, {x, height / 2, z}, fronts[(i + (side > 0)) % 4]));
            for (float wy = 2.f; wy < height - 1.f; wy += 2.2f)
                for (float wz : {-1.6f, 0.f, 1.6f})
                    if (static_cast<int>(wy * 3 + wz * 5 + i) % 3 != 0)
                        street.push_back(BoxAt({0.05f, 1.f, 0.8f}, {x - side * 3.02f, wy, z + wz}, window));
        }
    // Trees and lamp posts along the pavements.
    for (int side : {-1, 1})
        for (int i = -3; i <= 3; ++i) {
            const float z = i * 8.f + 2.f;
            street.push_back({MeshBuilder::Cylinder(0.12f, 2.2f, 8, Axis::Y, Color(0.35f, 0.25f, 0.15f)),
                              MeshBuilder::TRS({side * 5.f, 1.1f, z})});
            street.push_back({MeshBuilder::Sphere(1.1f, 10, 8, Color(0.25f, 0.5f, 0.25f)),
                              MeshBuilder::TRS({side * 5.f, 2.8f, z})});
            street.push_back(
                BoxAt({0.1f, 4.5f, 0.1f}, {side * 4.3f, 2.25f, z + 4}, Color(0.2f, 0.2f, 0.22f)));
            street.push_back(BoxAt({0.5f, 0.12f, 0.25f}, {side * 4.1f, 4.5f, z + 4}, window));
        }
    Draw("Street", t, MeshBuilder::Merge(street, "city street"));
    Lamp(t, {-4, 4.2f, 2}, Color(1, 0.85f, 0.6f), 1.2f, 10);
    Lamp(t, {4, 4.2f, -2}, Color(1, 0.85f, 0.6f), 0.9f, 10);
    return city;
}

} // namespace

void MakeShowpiece(GameObject* bike) {
    if (auto* body = bike->GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    if (auto* vehicle = bike->GetComponent<VehicleController>()) vehicle->canControl = false;
}

Parts Build() {
    Parts parts;
    LightScene({.ambient = Color(0.42f, 0.44f, 0.5f),
                .sky = Color(0.36f, 0.5f, 0.72f),
                .fog = Color(0.45f, 0.55f, 0.72f),
                .fogStart = 25,
                .fogEnd = 90,
                .sunAngles = {48, -35, 0},
                .sun = Color(1, 0.95f, 0.86f),
                .sunIntensity = 1.05f});

    // Looking at the bike from the front right, a little above the saddle, with room on the
    // left for the menus.
    parts.camera = GameObject::Create("Main Camera");
    parts.camera->tag = "MainCamera";
    auto* camera = parts.camera->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->farClipPlane = 200;
    parts.camera->transform.SetPosition({3.6f, 2.1f, 4.4f});
    parts.camera->transform.LookAt({-0.2f, 0.55f, 0});

    parts.room = Room(parts.carousel);
    parts.city = City();

    // The showcase bike of the main menu: the first bike of the list, in the street.
    const std::vector<Cars>& cars = VehicleCatalogue::Instance().cars;
    PR_REQUIRE_OR(!cars.empty() && cars.front().playerCar, return parts,
                  "garage: the vehicle list has no bike to show in the main menu");
    parts.showcase = Engine::Current().Instantiate(cars.front().playerCar, &parts.city->transform);
    parts.showcase->SetName("ShowcaseBike");
    parts.showcase->transform.SetLocalPosition({0, 0, 0});
    parts.showcase->transform.SetLocalRotation(Math::Euler(0, 20, 0));
    MakeShowpiece(parts.showcase);
    // The showcase keeps no customisation of its own: saved under its name it would be another
    // bike's.
    if (auto* mods = parts.showcase->GetComponent<KQ_ModApplier>()) Engine::Current().Destroy(mods);
    return parts;
}

} // namespace GarageSet
