// The three ride scenes share one builder; the environment sets the light, the sky, the ground
// and the scenery along the road. Each is lit by day, by night or in the rain: the saved
// "RideLighting" chooses (0, 1, 2), and without it the city rides at night, the others by day.

#include "content/scenes/Scenes.h"

#include "checkpoint/IslandEnvScript.h"
#include "content/RideLighting.h"
#include "content/garage/PromoPanels.h"
#include "content/hud/PauseMenu.h"
#include "content/hud/ResultsScreen.h"
#include "content/hud/RideFeedback.h"
#include "content/hud/RideHud.h"
#include "content/prefabs/Pickups.h"
#include "content/prefabs/PlayerSettingsObject.h"
#include "content/prefabs/RideParticles.h"
#include "content/prefabs/RoadPiece.h"
#include "content/prefabs/SoundManagerObject.h"
#include "content/prefabs/TrafficCar.h"
#include "core/PrefKeys.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "retention/AchievementProgressBinder.h"
#include "ride/CarCamera.h"
#include "ride/KQ_DirectionalLight_RT.h"
#include "ride/KQ_GameOverPanel.h"
#include "ride/KQ_GamePlayHandler.h"
#include "ride/KQ_OptionsHandler.h"
#include "ride/KQ_TrafficPooling.h"
#include "ride/Road_Poling.h"

#include <limits>
#include <string>

namespace Scenes {
namespace {

struct Environment {
    const char* name;
    RideLook day;
    Color ground;
    RoadScenery scenery;
    KQ_GamePlayHandler::DayOrNight light; // unless the player saved a choice
};

// The road: this many copies of each of the environment's road pieces.
constexpr int PiecesPerTemplate = 6;
// Where the first piece starts: a piece behind the spawn point.
constexpr float RoadStart = -RoadPieceKit::Length;
// The middles of the four lanes, left to right: two oncoming (in two-way rides) and two along.
constexpr float LaneCentres[] = {-7.5f, -2.5f, 2.5f, 7.5f};

// The environment's night and rain, from its day: the same place in a darker, closer air.
RideLook Night(const RideLook& day) {
    RideLook n;
    n.sky = Color::Lerp(Color(0.02f, 0.03f, 0.09f), day.sky, 0.08f);
    n.fog = Color::Lerp(Color(0.04f, 0.05f, 0.11f), day.fog, 0.06f);
    n.ambient = Color(0.13f, 0.14f, 0.22f);
    n.sun = Color(0.55f, 0.62f, 0.85f); // the moon
    n.sunIntensity = 0.3f;
    n.sunPitch = 35;
    n.fogOn = true;
    n.fogStart = 30;
    n.fogEnd = 240;
    n.lampsLit = true;
    return n;
}

RideLook Rain(const RideLook& day) {
    RideLook r;
    Color grey(0.42f, 0.45f, 0.5f);
    r.sky = Color::Lerp(grey, day.sky, 0.15f);
    r.fog = Color::Lerp(Color(0.46f, 0.49f, 0.53f), day.fog, 0.1f);
    r.ambient = Color(0.3f, 0.32f, 0.37f);
    r.sun = Color(0.62f, 0.65f, 0.72f);
    r.sunIntensity = 0.55f;
    r.sunPitch = 65;
    r.fogOn = true;
    r.fogStart = 12;
    r.fogEnd = 150;
    r.lampsLit = true;
    r.raining = true;
    return r;
}

// The ride's light: the saved choice when there is one, else the environment's own.
KQ_GamePlayHandler::DayOrNight ChosenLight(const Environment& env) {
    PreferenceStore& prefs = PreferenceStore::Current();
    if (!prefs.HasKey(PrefKeys::RideLighting)) return env.light;
    constexpr int notANumber = std::numeric_limits<int>::min();
    int saved = prefs.GetInt(PrefKeys::RideLighting, notANumber);
    if (saved >= 0 && saved <= 2) return static_cast<KQ_GamePlayHandler::DayOrNight>(saved);
    Log::Error("saved ", PrefKeys::RideLighting, " is ",
               saved == notANumber ? std::string("not a whole number") : std::to_string(saved),
               ", not 0 (day), 1 (night) or 2 (rain); the ", env.name, " ride has its own light");
    return env.light;
}

void BuildRide(const Environment& env) {
    KQ_GamePlayHandler::DayOrNight light = ChosenLight(env);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetRotation(Math::Euler(env.day.sunPitch, -30, 0));
    auto* sunLight = sun->AddComponent<Light>(LightType::Directional, env.day.sun, env.day.sunIntensity);
    sun->AddComponent<KQ_DirectionalLight_RT>();

    // Made before the road, which measures its recycling from the main camera.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 600;
    cameraObject->AddComponent<CarCamera>();
    GameObject* rainObject = GameObject::Create("Rain", &cameraObject->transform);
    rainObject->transform.SetLocalPosition({0, 4, 9});
    auto* rain = rainObject->AddComponent<ParticleSystem>(RideParticles::Rain());
    if (env.scenery == RoadScenery::Island) {
        // The island's snow, which sets in when the rider is down to two lives and stays.
        GameObject* snow = GameObject::Create("Snow", &cameraObject->transform);
        snow->transform.SetLocalPosition({0, 5, 10});
        snow->AddComponent<ParticleSystem>(RideParticles::Snow());
        snow->SetActive(false);
        GameObject::Create("IslandEnv")->AddComponent<IslandEnvScript>()->snow = snow;
    }

    // The road piece templates, hidden once the pool has copied them.
    auto kit = std::make_shared<RoadPieceKit>(env.scenery, env.ground);
    // Rows of pickups on every piece; the running number varies them from piece to piece, so
    // that not every piece carries a magnet or a nitro cylinder.
    kit->addPickups = [built = std::make_shared<int>(0)](Transform* pickups, int) {
        Prefabs::AddPickupRows(pickups->gameObject, (*built)++, 0, RoadPieceKit::Length);
    };
    GameObject* pool = GameObject::Create("RoadPool");
    // What the riders and the traffic roll on: one surface, with no seams between the pieces.
    RoadPieceKit::Bed();
    auto* roads = pool->AddComponent<Road_Poling>();
    roads->roadAmountInPool = PiecesPerTemplate;
    roads->Layer = 1 << PhysicsLayers::Road;
    for (int v = 0; v < RoadPieceKit::Variants; ++v) {
        GameObject* piece = Engine::Current().Instantiate(RoadPieceKit::Template(kit, v), {0, 0, RoadStart},
                                                          Math::Identity(), &pool->transform);
        roads->Objects.push_back({piece});
    }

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
    handler->dayOrNight = light;
    handler->spawnLocation = spawn;
    handler->gameplayCanvas = canvas;
    handler->gameoverCanvas = resultsCanvas;

    auto* lighting = GameObject::Create("Lighting")->AddComponent<RideLighting>();
    lighting->day = env.day;
    lighting->night = Night(env.day);
    lighting->rainy = Rain(env.day);
    lighting->sun = sunLight;
    lighting->camera = camera;
    lighting->rain = rain;
    lighting->lampTag = RoadPieceKit::StreetLightTag;
    lighting->glows = {{kit->LampHeads(), Color(1, 0.85f, 0.55f)}};
    if (kit->LitWindows()) lighting->glows.push_back({kit->LitWindows(), Color(0.85f, 0.7f, 0.4f)});

    KQ_GameOverPanel* resultsPanel = Hud::BuildResultsScreen(results, handlerObject);
    KQ_OptionsHandler* pause = Hud::BuildPauseMenu(hud);
    // The maker's other games beside the results and the pause menu, when the ad flags allow.
    PromoPanels::EnsureServices();
    if (GameObject* body = resultsPanel->content.Get())
        PromoPanels::InRidePanel(body, CustomPrmotionalListNo::ListNo2, 1, 0.5f, -140, 0);
    if (GameObject* buttons = pause->pausedButtons.Get())
        PromoPanels::InRidePanel(buttons, CustomPrmotionalListNo::ListNo2, 1, 0.5f, -140, -40);
    // The run's sound manager and desktop settings, unless an earlier scene brought them.
    Prefabs::SoundManagerObject();
    Prefabs::PlayerSettingsObject();
    RideFeedback::Build(*handler, hud, cameraObject);
    Prefabs::AddLifeCards();
    // Rides finished, near misses and coins picked up count towards the achievements.
    GameObject::Create("Achievements")->AddComponent<AchievementProgressBinder>();
}

RideLook Day(const Color& sky, const Color& fog, const Color& sun) {
    RideLook d;
    d.sky = sky;
    d.fog = fog;
    d.ambient = RenderSettings().ambientLight;
    d.sun = sun;
    return d;
}

const Environment& Island() {
    static const Environment env{
        "island", Day(Color(0.45f, 0.75f, 0.95f), Color(0.7f, 0.85f, 0.95f), Color(1, 0.97f, 0.9f)),
        Color(0.9f, 0.82f, 0.6f), RoadScenery::Island, KQ_GamePlayHandler::DayOrNight::Day};
    return env;
}
const Environment& City() {
    static const Environment env{
        "city", Day(Color(0.55f, 0.6f, 0.7f), Color(0.6f, 0.62f, 0.68f), Color(0.9f, 0.9f, 1)),
        Color(0.35f, 0.36f, 0.38f), RoadScenery::City, KQ_GamePlayHandler::DayOrNight::Night};
    return env;
}
const Environment& Desert() {
    static const Environment env{
        "desert", Day(Color(0.85f, 0.75f, 0.55f), Color(0.9f, 0.8f, 0.6f), Color(1, 0.92f, 0.8f)),
        Color(0.88f, 0.72f, 0.48f), RoadScenery::Desert, KQ_GamePlayHandler::DayOrNight::Day};
    return env;
}

} // namespace

void RegisterRideScenes(Engine& engine) {
    engine.RegisterScene("island", [] { BuildRide(Island()); });
    engine.RegisterScene("city", [] { BuildRide(City()); });
    engine.RegisterScene("desert", [] { BuildRide(Desert()); });
}

} // namespace Scenes
