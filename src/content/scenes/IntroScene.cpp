// The checkpoint ride's intro: three shots of the bike on a country road at dawn, 29 s in all.
// The first (17 s) looks at the bike from the side; at 9 s its soundtrack gives way to the
// second one and the wheels begin to turn. The second (8 s) looks up the road from low in front,
// the third (4 s) from high above, over the gates ahead. Then the bike-template menu.

#include "content/SceneLook.h"
#include "content/audio/GameClips.h"
#include "content/garage/GarageBackdrop.h"
#include "content/scenes/Scenes.h"
#include "core/CutSceneController.h"
#include "core/VehicleCatalogue.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Check.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "ride/WheelRotator.h"

#include <vector>

namespace Scenes {

namespace {

GameObject* Draw(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(name, Color::White()));
    return o;
}

MeshPart BoxAt(const Vector3& size, const Vector3& at, const Color& colour) {
    return {MeshBuilder::Box(size, colour), MeshBuilder::TRS(at)};
}

// Meadow, road with its middle line, fence posts and, far ahead, three checkpoint gates.
void Countryside() {
    std::vector<MeshPart> parts;
    parts.push_back(BoxAt({400, 0.2f, 600}, {0, -0.1f, 150}, Color(0.32f, 0.55f, 0.27f)));
    parts.push_back(BoxAt({7, 0.04f, 600}, {0, 0.02f, 150}, Color(0.2f, 0.2f, 0.22f)));
    for (float z = -140; z < 440; z += 8)
        parts.push_back(BoxAt({0.15f, 0.02f, 3}, {0, 0.05f, z}, Color(0.95f, 0.92f, 0.8f)));
    for (float z = -140; z < 440; z += 6)
        for (float side : {-1.f, 1.f})
            parts.push_back(BoxAt({0.12f, 1.1f, 0.12f}, {side * 5.5f, 0.55f, z}, Color(0.45f, 0.32f, 0.2f)));
    for (float z : {40.f, 110.f, 180.f}) {
        const Color gate(0.95f, 0.55f, 0.1f);
        for (float side : {-1.f, 1.f})
            parts.push_back(BoxAt({0.4f, 4.5f, 0.4f}, {side * 4.2f, 2.25f, z}, gate));
        parts.push_back(BoxAt({8.8f, 0.7f, 0.4f}, {0, 4.6f, z}, Color(0.98f, 0.98f, 0.95f)));
    }
    for (int i = 0; i < 24; ++i) {
        // Trees along both sides, far enough not to hide the road.
        const float side = i % 2 ? 1.f : -1.f;
        const float x = side * (14.f + static_cast<float>((i * 37) % 23));
        const float z = -60.f + static_cast<float>(i) * 19.f;
        parts.push_back({MeshBuilder::Cylinder(0.25f, 2.f, 8, Axis::Y, Color(0.4f, 0.28f, 0.18f)),
                         MeshBuilder::TRS({x, 1.f, z})});
        parts.push_back(
            {MeshBuilder::Sphere(1.8f, 10, 8, Color(0.2f, 0.45f, 0.2f)), MeshBuilder::TRS({x, 3.2f, z})});
    }
    Draw("Countryside", nullptr, MeshBuilder::Merge(parts, "intro countryside"));
}

GameObject* Shot(Transform* parent, const std::string& name, const Vector3& eye, const Vector3& at,
                 float fov) {
    GameObject* shot = GameObject::Create(name, parent);
    GameObject* eyeObject = GameObject::Create("Camera", &shot->transform);
    eyeObject->tag = "MainCamera";
    Camera* camera = eyeObject->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->farClipPlane = 400;
    eyeObject->transform.SetPosition(eye);
    eyeObject->transform.LookAt(at);
    return shot;
}

AudioSource* Music(GameObject* on, const char* clip) {
    AudioSource* source = on->AddComponent<AudioSource>();
    source->clip = GameClips::Get(clip);
    source->loop = true;
    source->group = AudioGroup::Music;
    return source;
}

} // namespace

void BuildIntro() {
    LightScene({.ambient = Color(0.5f, 0.45f, 0.45f),
                .sky = Color(0.95f, 0.68f, 0.5f),
                .fog = Color(0.95f, 0.75f, 0.6f),
                .fogStart = 60,
                .fogEnd = 260,
                .sunAngles = {18, -60, 0},
                .sun = Color(1, 0.82f, 0.62f),
                .sunIntensity = 1.1f});
    GameObject::Create("Listener")->AddComponent<AudioListener>();
    Countryside();

    GameObject* root = GameObject::Create("Intro");
    auto* intro = root->AddComponent<CutSceneController>();
    GameObject* first = Shot(&root->transform, "CutScene1", {3.4f, 1.1f, 0.4f}, {0, 0.7f, 0.2f}, 45);
    GameObject* second = Shot(&root->transform, "CutScene2", {0.6f, 0.35f, 5.5f}, {0, 0.9f, 0}, 55);
    GameObject* third = Shot(&root->transform, "CutScene3", {-6, 9, -9}, {0, 0, 22}, 55);
    second->SetActive(false);
    third->SetActive(false);
    intro->CutScene1 = first;
    intro->CutScene2 = second;
    intro->CutScene3 = third;
    Music(first, "music_menu_1");
    GameObject* soundtrack = GameObject::Create("Soundtrack2", &root->transform);
    Music(soundtrack, "music_ride_1");
    soundtrack->SetActive(false);
    intro->audioSource2 = soundtrack;

    // The star of the film: the first bike of the list, standing on the road.
    const std::vector<Cars>& cars = VehicleCatalogue::Instance().cars;
    PR_REQUIRE(!cars.empty() && cars.front().playerCar, "intro: the vehicle list has no bike to film");
    GameObject* bike = Engine::Current().Instantiate(cars.front().playerCar);
    bike->SetName("IntroBike");
    bike->transform.SetPosition({0, 0, 0});
    GarageSet::MakeShowpiece(bike);
    // Its wheels turn from the soundtrack's change on.
    auto* wheels = first->AddComponent<WheelRotator>();
    for (const char* name : {"Body/WheelFront", "Body/WheelRear"})
        if (Transform* wheel = bike->transform.Find(name)) wheels->wheels.push_back(wheel->gameObject);
    wheels->speed = 6;
    wheels->direction = Vector3(1, 0, 0);
    wheels->SetEnabled(false);
}

} // namespace Scenes
