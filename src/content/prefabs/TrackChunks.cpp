#include "content/prefabs/TrackChunks.h"

#include "checkpoint/NextTrigger.h"
#include "checkpoint/ScoreTrigger.h"
#include "content/prefabs/RoadPiece.h"
#include "content/prefabs/TrafficCar.h"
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

constexpr float RoadWidth = 20; // the highway's four lanes, barrier to barrier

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

// The island's road pieces, shared by every chunk: two of them, each stretched from the kit's
// length to half a chunk, make a chunk's barriers, lane paint, lamps, beach, palms and sea.
const std::shared_ptr<const RoadPieceKit>& Scenery() {
    static const std::shared_ptr<const RoadPieceKit> kit =
        std::make_shared<RoadPieceKit>(RoadScenery::Island, Color(0.9f, 0.82f, 0.6f));
    return kit;
}

// The cars of the checkpoint ride: the highway's everyday models.
const std::vector<TrafficCarModel>& CarModels() {
    using Shape = TrafficCarModel::Shape;
    static const std::vector<TrafficCarModel> models{
        {"Checkpoint_Sedan", Shape::Sedan, Color(0.75f, 0.12f, 0.12f)},
        {"Checkpoint_Hatchback", Shape::Hatchback, Color(0.35f, 0.65f, 0.9f)},
        {"Checkpoint_SUV", Shape::Suv, Color(0.15f, 0.35f, 0.22f)},
        {"Checkpoint_Taxi", Shape::Taxi, Color(0.98f, 0.78f, 0.1f)},
        {"Checkpoint_Pickup", Shape::Pickup, Color(0.9f, 0.45f, 0.1f)},
    };
    return models;
}

GameObject* BuildCar(const TrafficCarModel& model) {
    GameObject* root = GameObject::Create("CheckpointCar");
    root->tag = "Traffic Car";
    auto* rb = root->AddComponent<Rigidbody>();
    rb->mass = 1200;
    rb->constraints = RigidbodyConstraints::FreezeRotation;
    TrafficCarSolid solid = DrawTrafficCar(model, root);
    auto* box = root->AddComponent<BoxCollider>();
    box->size = solid.size;
    box->center = solid.center;
    root->AddComponent<TrafficVehicle>()->speed = 8;
    return root;
}

GameObject* BuildChunk(const std::string& name, Extra extra, const Color& asphalt) {
    GameObject* root = GameObject::Create(name);
    // The chunk's length is measured from this mesh, the asphalt: it runs from the pivot to 120
    // ahead.
    root->AddComponent<MeshRenderer>(
        MeshBuilder::Box({RoadWidth, 0.02f, ChunkLength}, asphalt, {0, -0.01f, ChunkLength / 2}));
    const float stretch = ChunkLength / 2 / RoadPieceKit::Length;
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = Engine::Current().Instantiate(
            RoadPieceKit::Template(Scenery(), (static_cast<int>(extra) + i) % 2), &root->transform);
        piece->transform.SetLocalPosition({0, 0, i * ChunkLength / 2});
        piece->transform.SetLocalScale({1, 1, stretch});
        // The chunk's own asphalt is the road: the piece's would lie in the same plane.
        if (auto* own = piece->GetComponent<MeshRenderer>()) own->SetEnabled(false);
        // The ride is by day: the street lamps stay dark.
        for (Transform* lamp : piece->transform.Children())
            if (Transform* glow = lamp->Find("Glow")) glow->gameObject->SetActive(false);
    }

    GameObject* checkpoint = GameObject::Create("Checkpoint", &root->transform);
    checkpoint->transform.SetLocalPosition({0, 2, 8});
    auto* box = checkpoint->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {RoadWidth, 4, 1};
    auto* trigger = checkpoint->AddComponent<NextTrigger>();
    trigger->roadPrefabs = LevelOneChunks();
    trigger->root = root;
    // The checkpoint's banner across the road, on two posts outside the barriers.
    Color green(0.2f, 0.75f, 0.3f);
    Draw("Banner", &checkpoint->transform, {0, 3.6f, 0}, {RoadWidth + 1.4f, 0.9f, 0.12f}, green);
    for (float x : {-RoadWidth / 2 - 0.6f, RoadWidth / 2 + 0.6f})
        Draw("BannerPost", &checkpoint->transform, {x, 1.0f, 0}, {0.25f, 6.2f, 0.25f},
             Color(0.8f, 0.8f, 0.82f));

    if (extra == Extra::Gates) {
        AddGate(&root->transform, 50, -3);
        AddGate(&root->transform, 95, 3);
    }
    if (extra == Extra::Traffic) {
        // Oncoming cars in the left lane, under the checkpoint: they start driving a moment after
        // the chunk appears. Meeting one head-on is a killing hit.
        int n = 0;
        for (float z : {70.f, 110.f}) {
            GameObject* car = Engine::Current().Instantiate(CheckpointCar(n++), &checkpoint->transform);
            car->transform.SetPositionAndRotation(root->transform.Position() + Vector3(-3, 0, z),
                                                  Math::Euler(0, 180, 0));
        }
    }
    // A van parked on the verge beyond the barrier, which stays where the chunk left it.
    GameObject* parked = GameObject::Create("Vehicles", &root->transform);
    GameObject* van = GameObject::Create("ParkedVan", &parked->transform);
    van->transform.SetLocalPosition({RoadWidth / 2 + 3, 0, 60});
    DrawTrafficCar({"Checkpoint_Van", TrafficCarModel::Shape::Van, Color(0.9f, 0.9f, 0.92f)}, van);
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
    // One asphalt for all, the highway's: no seam shows where one chunk meets the next.
    const Color asphalt(0.22f, 0.22f, 0.24f);
    RegisterChunk("Chunks/Straight", Extra::None, asphalt);
    RegisterChunk("Chunks/Gates", Extra::Gates, asphalt);
    RegisterChunk("Chunks/Traffic", Extra::Traffic, asphalt);
}

Prefab CheckpointCar(int model) {
    static const std::vector<Prefab> cars = [] {
        std::vector<Prefab> list;
        for (const TrafficCarModel& m : CarModels())
            list.emplace_back(m.name, [m] { return BuildCar(m); });
        return list;
    }();
    const int n = static_cast<int>(cars.size());
    return cars[static_cast<size_t>(((model % n) + n) % n)];
}

std::vector<Prefab> CheckpointCars() {
    std::vector<Prefab> list;
    for (int i = 0; i < static_cast<int>(CarModels().size()); ++i)
        list.push_back(CheckpointCar(i));
    return list;
}

} // namespace Prefabs
