#include "content/prefabs/TrackChunks.h"

#include "checkpoint/NextTrigger.h"
#include "checkpoint/ScoreTrigger.h"
#include "platform/bike/TrafficVehicle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

namespace Prefabs {
namespace {

constexpr float RoadWidth = 12;

enum class Extra { None, Gates, Traffic };

GameObject* Draw(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                 const Color& color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->AddComponent<MeshRenderer>(MeshBuilder::Box(size, color));
    return o;
}

void AddGate(Transform* chunk, float z, float x) {
    GameObject* gate = GameObject::Create("ScoreGate", chunk);
    gate->transform.SetLocalPosition({x, 1.5f, z});
    auto* box = gate->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {4, 3, 1};
    gate->AddComponent<ScoreTrigger>();
    Color gold(1, 0.8f, 0.2f);
    for (float side : {-2.1f, 2.1f})
        Draw("Post", &gate->transform, {side, 0, 0}, {0.2f, 3, 0.2f}, gold);
    Draw("Bar", &gate->transform, {0, 1.5f, 0}, {4.4f, 0.25f, 0.2f}, gold);
}

GameObject* BuildChunk(const std::string& name, Extra extra, const Color& asphalt) {
    GameObject* root = GameObject::Create(name);
    // The chunk's length is measured from this mesh: it runs from the pivot to 120 ahead.
    root->AddComponent<MeshRenderer>(
        MeshBuilder::Box({RoadWidth, 0.02f, ChunkLength}, asphalt, {0, 0.01f, ChunkLength / 2}));
    Color white(0.95f, 0.95f, 0.95f);
    for (float z = 4; z < ChunkLength; z += 12)
        Draw("Dash", &root->transform, {0, 0.025f, z}, {0.2f, 0.01f, 5}, white);
    for (float x : {-RoadWidth / 2 - 0.3f, RoadWidth / 2 + 0.3f})
        Draw("Kerb", &root->transform, {x, 0.1f, ChunkLength / 2}, {0.6f, 0.2f, ChunkLength},
             Color(0.8f, 0.2f, 0.2f));

    GameObject* checkpoint = GameObject::Create("Checkpoint", &root->transform);
    checkpoint->transform.SetLocalPosition({0, 2, 8});
    auto* box = checkpoint->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {RoadWidth, 4, 1};
    auto* trigger = checkpoint->AddComponent<NextTrigger>();
    trigger->roadPrefabs = LevelOneChunks();
    trigger->root = root;
    Draw("Banner", &checkpoint->transform, {0, 2.6f, 0}, {RoadWidth, 0.4f, 0.1f}, Color(0.2f, 0.75f, 0.3f));

    if (extra == Extra::Gates) {
        AddGate(&root->transform, 50, -3);
        AddGate(&root->transform, 95, 3);
    }
    if (extra == Extra::Traffic) {
        // Oncoming cars in the left lane, under the checkpoint: they start driving a moment after
        // the chunk appears. Meeting one head-on is a killing hit.
        for (float z : {70.f, 110.f}) {
            GameObject* car = Engine::Current().Instantiate(CheckpointCar(), &checkpoint->transform);
            car->transform.SetPositionAndRotation(root->transform.Position() + Vector3(-3, 0, z),
                                                  Math::Euler(0, 180, 0));
        }
    }
    // A parked van by the road that stays where the chunk left it.
    GameObject* parked = GameObject::Create("Vehicles", &root->transform);
    Draw("ParkedVan", &parked->transform, {RoadWidth / 2 + 2.5f, 1, 60}, {2, 2, 4.5f},
         Color(0.3f, 0.4f, 0.6f));
    trigger->vehicles = parked;
    return root;
}

void RegisterChunk(const std::string& name, Extra extra, const Color& asphalt) {
    Resources::Register<Prefab>(name, [name, extra, asphalt] {
        return std::make_shared<Prefab>(name,
                                        [name, extra, asphalt] { return BuildChunk(name, extra, asphalt); });
    });
}

} // namespace

const std::vector<std::string>& LevelOneChunks() {
    static const std::vector<std::string> names{"Chunks/Straight", "Chunks/Gates", "Chunks/Traffic"};
    return names;
}

void RegisterTrackChunks() {
    RegisterChunk("Chunks/Straight", Extra::None, Color(0.25f, 0.26f, 0.28f));
    RegisterChunk("Chunks/Gates", Extra::Gates, Color(0.27f, 0.27f, 0.3f));
    RegisterChunk("Chunks/Traffic", Extra::Traffic, Color(0.24f, 0.25f, 0.27f));
}

Prefab CheckpointCar() {
    static const Prefab car("CheckpointCar", [] {
        GameObject* root = GameObject::Create("CheckpointCar");
        root->tag = "Traffic Car";
        auto* rb = root->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->constraints = RigidbodyConstraints::FreezeRotation;
        auto* box = root->AddComponent<BoxCollider>();
        box->size = {1.8f, 1.4f, 4};
        box->center = {0, 0.75f, 0};
        root->AddComponent<MeshRenderer>(
            MeshBuilder::Box({1.8f, 1.1f, 4}, Color(0.75f, 0.15f, 0.12f), {0, 0.65f, 0}));
        Draw("Cabin", &root->transform, {0, 1.45f, -0.3f}, {1.6f, 0.6f, 2}, Color(0.2f, 0.25f, 0.3f));
        root->AddComponent<TrafficVehicle>()->speed = 8;
        return root;
    });
    return car;
}

} // namespace Prefabs
