// The three ride scenes share one builder; the environment sets the light, the sky, the ground
// and the scenery along the road.

#include "content/scenes/Scenes.h"

#include "content/hud/PauseMenu.h"
#include "content/hud/ResultsScreen.h"
#include "content/hud/RideFeedback.h"
#include "content/hud/RideHud.h"
#include "content/prefabs/Pickups.h"
#include "content/prefabs/SoundManagerObject.h"
#include "content/prefabs/TrafficCar.h"

#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/racing/RaceCamera.h"
#include "platform/racing/RoadPool.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_TrafficPooling.h"

#include <functional>

namespace Scenes {
namespace {

struct Environment {
    const char* name;
    Color sky, fog, ground, sun;
    float fogEnd;
    KQ_GamePlayHandler::DayOrNight light;
    // Adds the scenery of one road piece (beside the road, |x| > 12).
    std::function<void(Transform* piece, int index)> scenery;
};

constexpr float PieceLength = 100;
constexpr int PieceCount = 8;
// The middles of the four lanes, left to right: two oncoming (in two-way rides) and two along.
constexpr float LaneCentres[] = {-7.5f, -2.5f, 2.5f, 7.5f};

// A mesh with its material. The copies of a look along the road share both, so that the
// renderer draws all of them in one batch.
struct Look {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

Look Box(const std::string& name, const Vector3& size, const Color& c) {
    return {MeshBuilder::Box(size), Material::Create(name, c)};
}

GameObject* Place(const std::string& name, Transform* parent, const Vector3& at, const Look& look) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(at);
    o->AddComponent<MeshRenderer>(look.mesh, look.material);
    return o;
}

void PalmTrees(Transform* piece, int index) {
    static const Look trunk{MeshBuilder::Cylinder(0.25f, 6, 8),
                            Material::Create("trunk", Color(0.55f, 0.4f, 0.25f))};
    static const Look leaves{MeshBuilder::Cone(2.2f, 1.4f, 8),
                             Material::Create("leaves", Color(0.15f, 0.6f, 0.25f))};
    static const Look sea = Box("Sea", {80, 0.02f, PieceLength}, Color(0.1f, 0.45f, 0.75f));
    for (int i = 0; i < 4; ++i) {
        float side = (i % 2 == 0) ? -1.f : 1.f;
        float z = -40 + i * 25 + (index % 3) * 4;
        GameObject* palm = Place("Palm", piece, {side * (15 + (i * 7 + index) % 6), 3, z}, trunk);
        Place("Leaves", &palm->transform, {0, 3.2f, 0}, leaves);
    }
    // The sea beyond the beaches on both sides.
    for (float side : {-1.f, 1.f})
        Place("Sea", piece, {side * 70, -0.01f, 0}, sea);
}

void Buildings(Transform* piece, int index) {
    for (int i = 0; i < 6; ++i) {
        float side = (i % 2 == 0) ? -1.f : 1.f;
        float h = 10 + ((i * 37 + index * 13) % 30);
        float z = -40 + (i / 2) * 35;
        float grey = 0.45f + 0.08f * ((i + index) % 4);
        Place("Building", piece, {side * 24, h / 2, z},
              Box("Building", {14, h, 22}, Color(grey, grey * 0.98f, grey * 1.05f)));
    }
}

void Dunes(Transform* piece, int index) {
    static const Look sand{MeshBuilder::Sphere(6, 12, 8),
                           Material::Create("dune", Color(0.86f, 0.7f, 0.45f))};
    static const Look cactus{MeshBuilder::Cylinder(0.3f, 3, 8),
                             Material::Create("cactus", Color(0.25f, 0.5f, 0.25f))};
    for (int i = 0; i < 3; ++i) {
        float side = (i % 2 == 0) ? -1.f : 1.f;
        GameObject* dune = Place("Dune", piece, {side * (30 + i * 8), -1, -30 + i * 30}, sand);
        dune->transform.SetLocalScale({3, 0.6f, 2});
        Place("Cactus", piece, {side * (14 + (i + index) % 4), 1.5f, -20 + i * 27}, cactus);
    }
}

// What every road piece repeats: the road slab, the ground, the barriers and the markings.
struct RoadLooks {
    Look asphalt, ground, barrier, markings;
};

RoadLooks MakeRoadLooks(const Environment& env) {
    // The centre line is solid, the lane lines dashed; all of them one mesh.
    static const std::shared_ptr<Mesh> markings = [] {
        std::vector<MeshPart> parts;
        parts.push_back({MeshBuilder::Box({0.25f, 0.02f, PieceLength}, Color(0.95f, 0.8f, 0.2f)),
                         MeshBuilder::TRS({0, 0.005f, 0})});
        auto dash = MeshBuilder::Box({0.18f, 0.02f, 4}, Color(0.95f, 0.95f, 0.95f));
        for (float x : {-5.f, 5.f})
            for (int d = 0; d < 10; ++d)
                parts.push_back({dash, MeshBuilder::TRS({x, 0.005f, -PieceLength / 2 + 5 + d * 10})});
        return MeshBuilder::Merge(parts, "lane markings");
    }();
    return {{MeshBuilder::Box({20, 0.02f, PieceLength}, Color::White(), {0, -0.01f, 0}),
             Material::Create("asphalt", Color(0.22f, 0.22f, 0.24f))},
            Box("Ground", {160, 0.1f, PieceLength}, env.ground),
            Box("Barrier", {0.3f, 0.8f, PieceLength}, Color(0.75f, 0.75f, 0.78f)),
            {markings, Material::Create("paint", Color::White())}};
}

// One piece of the highway: the road slab with its collider, shoulders, dashed lane lines and
// the environment's scenery.
void RoadPiece(Transform* pool, int index, const Environment& env, const RoadLooks& looks) {
    GameObject* piece = GameObject::Create("RoadPiece" + std::to_string(index), pool);
    piece->transform.SetLocalPosition({0, 0, index * PieceLength});
    auto* slab = piece->AddComponent<BoxCollider>();
    slab->size = {20, 1, PieceLength + 0.5f}; // a little overlap so the seams stay smooth
    slab->center = {0, -0.5f, 0};
    piece->AddComponent<MeshRenderer>(looks.asphalt.mesh, looks.asphalt.material);
    Place("Ground", &piece->transform, {0, -0.08f, 0}, looks.ground);
    for (float x : {-10.2f, 10.2f})
        Place("Barrier", &piece->transform, {x, 0.4f, 0}, looks.barrier);
    Place("LaneMarkings", &piece->transform, {0, 0, 0}, looks.markings);
    if (env.scenery) env.scenery(&piece->transform, index);
    Prefabs::AddPickupRows(piece, index, -PieceLength / 2, PieceLength);
}

void BuildRide(const Environment& env) {
    RenderSettings& look = RenderSettings::Active();
    look.skyColor = env.sky;
    look.fogColor = env.fog;
    look.fogStartDistance = 40;
    look.fogEndDistance = env.fogEnd;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetRotation(Math::Euler(50, -30, 0));
    sun->AddComponent<Light>(LightType::Directional, env.sun, 1.1f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.SetPosition({1.75f, 2.6f, -6.5f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 600;
    cameraObject->AddComponent<RaceCamera>();
    // The ears ride with the camera, on an object of their own that the pause menu's sound
    // switch turns off and on.
    GameObject::Create("AudioListener", &cameraObject->transform)->AddComponent<AudioListener>();

    GameObject* pool = GameObject::Create("RoadPool");
    auto* roads = pool->AddComponent<RoadPool>();
    roads->pieceLength = PieceLength;
    roads->follow = cameraObject;
    RoadLooks looks = MakeRoadLooks(env);
    for (int i = 0; i < PieceCount; ++i)
        RoadPiece(&pool->transform, i - 1, env, looks);

    // The traffic: a marker for every lane and the pool of cars that drive in them.
    GameObject* lanes = GameObject::Create("Lanes");
    auto* traffic = GameObject::Create("TrafficPool")->AddComponent<KQ_TrafficPooling>();
    for (float x : LaneCentres) {
        GameObject* marker = GameObject::Create("Lane", &lanes->transform);
        marker->transform.SetPosition({x, 0, 0});
        traffic->lines.push_back(marker);
    }
    traffic->trafficCars = Prefabs::TrafficTemplates();

    GameObject* spawn = GameObject::Create("SpawnPoint");
    spawn->transform.SetPosition({1.75f, 0.05f, 0});

    GameObject* hud = GameObject::Create("GameplayCanvas");
    auto* canvas = hud->AddComponent<Canvas>();
    GameObject::Create("Dashboard", &hud->transform)->AddComponent<DashboardDisplay>();
    hud->AddComponent<RideHud>();
    // The results canvas stays on; its panel shows its body when the ride ends.
    GameObject* results = GameObject::Create("GameoverCanvas");
    auto* resultsCanvas = results->AddComponent<Canvas>();
    resultsCanvas->sortingOrder = 10;

    GameObject* handlerObject = GameObject::Create("KQ_GamePlayHandler");
    auto* handler = handlerObject->AddComponent<KQ_GamePlayHandler>();
    handler->dayOrNight = env.light;
    handler->spawnLocation = spawn;
    handler->gameplayCanvas = canvas;
    handler->gameoverCanvas = resultsCanvas;

    Hud::BuildResultsScreen(results, handlerObject);
    Hud::BuildPauseMenu(hud);
    // The run's sound manager, unless an earlier scene brought it.
    Prefabs::SoundManagerObject();
    RideFeedback::Build(*handler, hud, cameraObject);
    Prefabs::AddLifeCards();
}

const Environment& Island() {
    static const Environment env{"island",
                                 Color(0.45f, 0.75f, 0.95f),
                                 Color(0.7f, 0.85f, 0.95f),
                                 Color(0.9f, 0.82f, 0.6f),
                                 Color(1, 0.97f, 0.9f),
                                 320,
                                 KQ_GamePlayHandler::DayOrNight::Day,
                                 PalmTrees};
    return env;
}
const Environment& City() {
    static const Environment env{"city",
                                 Color(0.55f, 0.6f, 0.7f),
                                 Color(0.6f, 0.62f, 0.68f),
                                 Color(0.35f, 0.36f, 0.38f),
                                 Color(0.9f, 0.9f, 1),
                                 260,
                                 KQ_GamePlayHandler::DayOrNight::Day,
                                 Buildings};
    return env;
}
const Environment& Desert() {
    static const Environment env{"desert",
                                 Color(0.85f, 0.75f, 0.55f),
                                 Color(0.9f, 0.8f, 0.6f),
                                 Color(0.88f, 0.72f, 0.48f),
                                 Color(1, 0.92f, 0.8f),
                                 380,
                                 KQ_GamePlayHandler::DayOrNight::Day,
                                 Dunes};
    return env;
}

} // namespace

void RegisterRideScenes(Engine& engine) {
    engine.RegisterScene("island", [] { BuildRide(Island()); });
    engine.RegisterScene("city", [] { BuildRide(City()); });
    engine.RegisterScene("desert", [] { BuildRide(Desert()); });
}

} // namespace Scenes
