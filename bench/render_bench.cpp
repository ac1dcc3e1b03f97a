// Frames per second of a synthetic ride: a road of ~300 simple meshes (road pieces with
// markings, cars, lamps, trees, buildings, coins, a rider) with sun, fog, lamp glows, a nitro
// flame and a HUD-sized overlay, the camera driving down the road. A plain command, not a
// Google Benchmark: the figure that matters is the frame rate of a window.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench/pr_bench_render [options]
//
// Options: --frames N (default 2000)  --quality 0|1|2 (2)  --width W --height H (1280x720)
//          --headless (the null backend: the engine and frame building alone)
//          --empty (no scene and no overlay: what clearing and showing a frame costs here)

#include "content/prefabs/RideParticles.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The defaults describe the standard run; figures are comparable only between runs with the same
// options.
struct Options {
    int frames = 2000;
    int quality = 2;
    int width = 1280, height = 720;
    bool headless = false;
    bool empty = false;
};

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument as a number and moves i past it, so the loop does not read
        // the value as an option. A missing or non-numeric value gives 0; for --frames that is
        // raised to 1, because the statistics at the end index into the samples and need at least
        // one.
        auto next = [&]() { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--frames")
            o.frames = std::max(1, next());
        else if (a == "--quality")
            o.quality = next();
        else if (a == "--width")
            o.width = next();
        else if (a == "--height")
            o.height = next();
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--empty")
            o.empty = true;
        else
            std::fprintf(stderr, "render bench: unknown option %s (ignored)\n", a.c_str());
    }
    return o;
}

// Counted by hand for the report: Place adds one per call and BuildRider one for the skin. The
// full scene comes to 284: 24 road and verge pieces, 40 cars, 8 windows, 40 poles, 100 tree parts,
// 30 buildings, 40 coins and 2 for the bike. With --empty it stays 0.
int renderers = 0;

// Installed after the renderer, it notes when the renderer's Render and EndFrame have run:
// the split of a frame between issuing the draws and showing the picture.
class FrameProbe : public EngineSystem {
public:
    using Clock = std::chrono::steady_clock;
    // Overwritten on every step, so they must be read before the next one.
    Clock::time_point rendered, shown;
    void Render() override { rendered = Clock::now(); }
    void EndFrame() override { shown = Clock::now(); }
};

// Names the object after its mesh, so the mesh must not be null. The yaw is in degrees. The
// renderer is returned so that callers can swap materials, scale or reparent.
MeshRenderer* Place(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                    const Vector3& position, float yaw = 0) {
    GameObject* o = GameObject::Create(mesh->name);
    o->transform.SetPosition(position);
    o->transform.SetRotation(Math::Euler(0, yaw, 0));
    ++renderers;
    return o->AddComponent<MeshRenderer>(mesh, material);
}

// Builds the road ahead of z = 0: what a ride's pools keep around the camera.
void BuildRide() {
    auto asphalt = Material::Create("asphalt", Color(0.22f, 0.22f, 0.24f));
    auto paint = Material::Create("marking", Color(0.95f, 0.95f, 0.9f));
    auto grass = Material::Create("grass", Color(0.3f, 0.55f, 0.25f));
    auto metal = Material::Create("metal", Color(0.6f, 0.6f, 0.65f));
    auto bark = Material::Create("bark", Color(0.4f, 0.28f, 0.15f));
    auto leaves = Material::Create("leaves", Color(0.15f, 0.45f, 0.2f));
    auto gold = Material::Create("coin", Color(1.f, 0.8f, 0.2f));
    gold->SetEmission(Color(0.4f, 0.3f, 0.f, 1.f));
    auto tyre = Material::Create("tyre", Color(0.08f, 0.08f, 0.08f));
    auto glass = Material::CreateTransparent("glass", Color(0.6f, 0.8f, 1.f, 0.5f));
    // Four paints and four lanes are both picked by i % 4 below, so each lane holds cars of one
    // colour.
    std::vector<std::shared_ptr<Material>> paints;
    for (Color c :
         {Color(0.8f, 0.1f, 0.1f), Color(0.1f, 0.3f, 0.8f), Color(0.9f, 0.9f, 0.9f), Color(0.2f, 0.7f, 0.3f)})
        paints.push_back(Material::Create("paint", c));
    std::vector<std::shared_ptr<Material>> walls;
    for (Color c : {Color(0.7f, 0.65f, 0.6f), Color(0.5f, 0.55f, 0.6f), Color(0.8f, 0.75f, 0.6f)})
        walls.push_back(Material::Create("wall", c));

    // One road piece: the asphalt and its dashed markings in two submeshes.
    std::vector<MeshPart> roadParts{{MeshBuilder::Box({12, 0.2f, 60}), Matrix4(1.f), 0}};
    // Two lines at x = -2 and 2, each with six dashes centred from z = -25 to 25. The last is 10
    // short of the next piece's first (60 - 25 = 35), so the rhythm carries on across the joint.
    // The dashes stand slightly above the asphalt, whose top is at 0.1, so the two surfaces do not
    // flicker. The trailing 1 puts them in the second submesh.
    for (int lane = -1; lane <= 1; lane += 2)
        for (int dash = 0; dash < 6; ++dash)
            roadParts.push_back({MeshBuilder::Box({0.2f, 0.05f, 4}),
                                 MeshBuilder::TRS({lane * 2.f, 0.12f, -25.f + dash * 10.f}), 1});
    auto road = MeshBuilder::Merge(roadParts, "road");
    auto verge = MeshBuilder::Plane({30, 60}, 1, 1);
    // Set by hand because Place takes the object's name from it.
    verge->name = "verge";
    // Body and cabin are submesh 0 and the four wheels submesh 1, matching the order of paint and
    // tyre given to SetMaterials. With radius 0.35 and centres at height 0.35, the wheels just
    // touch the ground.
    auto car = MeshBuilder::Merge(
        {{MeshBuilder::Box({1.8f, 0.8f, 4.2f}), MeshBuilder::TRS({0, 0.6f, 0}), 0},
         {MeshBuilder::Box({1.6f, 0.6f, 2.f}), MeshBuilder::TRS({0, 1.3f, -0.3f}), 0},
         {MeshBuilder::Cylinder(0.35f, 0.3f, 12, Axis::X), MeshBuilder::TRS({0.85f, 0.35f, 1.3f}), 1},
         {MeshBuilder::Cylinder(0.35f, 0.3f, 12, Axis::X), MeshBuilder::TRS({-0.85f, 0.35f, 1.3f}), 1},
         {MeshBuilder::Cylinder(0.35f, 0.3f, 12, Axis::X), MeshBuilder::TRS({0.85f, 0.35f, -1.3f}), 1},
         {MeshBuilder::Cylinder(0.35f, 0.3f, 12, Axis::X), MeshBuilder::TRS({-0.85f, 0.35f, -1.3f}), 1}},
        "car");
    auto pole = MeshBuilder::Cylinder(0.12f, 6, 8);
    auto trunk = MeshBuilder::Cylinder(0.2f, 2, 8);
    auto crown = MeshBuilder::Cone(1.4f, 3.5f, 12);
    // One unit high on purpose: each building scales this shared mesh to its own height.
    auto building = MeshBuilder::Box({10, 1, 10});
    auto coin = MeshBuilder::Cylinder(0.4f, 0.08f, 16, Axis::Z);
    auto window = MeshBuilder::Quad({1.5f, 0.5f});

    // Pieces 60 long, centred from 0 to 420, cover z = -30 to 450 without a gap. The verges are 30
    // wide and centred 21 out, so they begin at 6, where the 12-wide road ends.
    for (int piece = 0; piece < 8; ++piece) {
        float z = piece * 60.f;
        MeshRenderer* r = Place(road, asphalt, {0, 0, z});
        // Place gives a renderer a single material; the road needs one per submesh, asphalt first
        // and markings second.
        r->SetMaterials({asphalt, paint});
        Place(verge, grass, {-21, -0.05f, z});
        Place(verge, grass, {21, -0.05f, z});
    }
    for (int i = 0; i < 40; ++i) {
        // Gives -4.5, -1.5, 1.5 and 4.5. Cars in the two negative lanes are turned round as
        // oncoming traffic.
        float lane = static_cast<float>(i % 4) * 3.f - 4.5f;
        MeshRenderer* r = Place(car, paints[static_cast<size_t>(i) % paints.size()],
                                {lane, 0.1f, 20.f + i * 11.f}, lane < 0 ? 180.f : 0.f);
        r->SetMaterials({paints[static_cast<size_t>(i) % paints.size()], tyre});
        // A child of the car, so it turns with it: on an oncoming car the lamp ends up on the side
        // away from the camera.
        GameObject* lamp = GameObject::Create("BrakeLamp", r->transform);
        lamp->transform.SetLocalPosition({0, 0.8f, -2.15f});
        lamp->AddComponent<Light>(LightType::Point, Color::Red(), 0.3f);
        // Every fifth car gets a pane, eight in all, so transparent draws are spread down the road
        // among the opaque ones. The pane is placed in world space and is not attached to the car.
        if (i % 5 == 0) Place(window, glass, {lane, 1.4f, 20.f + i * 11.f - 1.3f});
    }
    for (int i = 0; i < 40; ++i) {
        // Odd and even i take opposite sides, and the integer division i / 2 gives both the same
        // z, so the lamps stand in 20 facing pairs, 24 apart.
        float side = i % 2 ? 7.f : -7.f;
        float z = static_cast<float>(i / 2) * 24.f;
        Place(pole, metal, {side, 3.1f, z});
        GameObject* lamp = GameObject::Create("StreetLamp");
        lamp->transform.SetPosition({side * 0.85f, 6.f, z});
        lamp->AddComponent<Light>(LightType::Point, Color(1.f, 0.85f, 0.5f), 0.8f)->glowSize = 0.8f;
    }
    for (int i = 0; i < 50; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        // The distance from the middle cycles through 11, 14, 17, 20 and 23, which keeps each tree
        // on the verge.
        Vector3 at(side * (11.f + static_cast<float>(i % 5) * 3.f), 0, static_cast<float>(i) * 9.5f);
        Place(trunk, bark, at + Vector3(0, 1, 0));
        Place(crown, leaves, at + Vector3(0, 3.5f, 0));
    }
    for (int i = 0; i < 30; ++i) {
        float side = i % 2 ? 1.f : -1.f;
        // Heights cycle through 8, 14, 20 and 26. The box grows from its centre, so it is placed
        // at half its height to keep its foot on the ground: 14 high is centred at 7.
        float height = 8.f + static_cast<float>(i % 4) * 6.f;
        MeshRenderer* r = Place(building, walls[static_cast<size_t>(i) % walls.size()],
                                {side * 30.f, height / 2, static_cast<float>(i) * 16.f});
        r->transform->SetLocalScale({1, height, 1});
    }
    for (int i = 0; i < 40; ++i)
        Place(coin, gold, {static_cast<float>(i % 3) * 3.f - 3.f, 0.8f, 15.f + static_cast<float>(i) * 4.f},
              90);
}

GameObject* BuildRider() {
    GameObject* bike = GameObject::Create("Bike");
    bike->transform.SetPosition({1.5f, 0.1f, 0});
    auto frame = Material::Create("frame", Color(0.1f, 0.6f, 0.9f));
    // Place puts the frame at the world origin; passing false then keeps that pose as the local
    // one, so it lands on the bike. Keeping the world pose would leave it 1.5 to the side.
    Place(MeshBuilder::Box({0.08f, 0.5f, 1.1f}), frame, {0, 0, 0})
        ->transform->SetParent(&bike->transform, false);
    // Starts without a mesh; the loop below gives it one cylinder for each bone.
    auto* skin =
        bike->AddComponent<SkinnedMeshRenderer>(nullptr, Material::Create("rider", Color(0.9f, 0.7f, 0.5f)));
    // The bones are all direct children of the bike, not a chain, stacked 0.2 apart from 1.0 to
    // 2.2. That is enough to exercise skinned drawing, not to look like a rider.
    const char* bones[] = {"Hips", "Spine", "Head", "LeftLeg", "RightLeg", "LeftArm", "RightArm"};
    float y = 1.f;
    for (const char* name : bones) {
        GameObject* b = GameObject::Create(name, &bike->transform);
        b->transform.SetLocalPosition({0, y, 0});
        y += 0.2f;
        skin->AddPart(b, MeshBuilder::Cylinder(0.1f, 0.5f, 8));
    }
    // The skin did not go through Place, so it is counted here.
    ++renderers;
    GameObject* exhaust = GameObject::Create("Nitro", &bike->transform);
    exhaust->transform.SetLocalPosition({0, 0.4f, -0.7f});
    // Setting NOFLAME to anything, even an empty value, leaves the flame out, so two runs show
    // what the particles cost.
    if (!std::getenv("NOFLAME")) exhaust->AddComponent<ParticleSystem>(RideParticles::NitroFlame())->Play();
    return bike;
}

} // namespace

// Builds the scene, steps the engine by a fixed 1/60 for each frame whatever the real time taken,
// and prints statistics from the recorded times.
int main(int argc, char** argv) {
    Options options = Parse(argc, argv);
    Log::SetConsoleEnabled(true);
    Engine engine;
    QualitySettings::SetQualityLevel(options.quality);
    Renderer& renderer = Renderer::Of(engine);
    RendererOptions ro;
    ro.windowed = !options.headless;
    ro.width = options.width;
    ro.height = options.height;
    // Waiting for the display's refresh would cap the rate and hide the real cost of a frame.
    ro.vsync = false;
    ro.drainEvents = true;
    renderer.Open(ro);
    // Has to follow the renderer: installed ahead of it, the probe would stamp the time before the
    // draws were issued and the split would be wrong.
    engine.InstallSystem(std::make_unique<FrameProbe>());
    FrameProbe& probe = *engine.FindSystem<FrameProbe>();

    RenderSettings& env = RenderSettings::Active();
    env.fog = true;
    env.fogStartDistance = 120;
    env.fogEndDistance = 420;
    // Sky and fog share a colour, so meshes fade into the background by 420 instead of ending in a
    // visible edge.
    env.skyColor = env.fogColor = Color(0.62f, 0.76f, 0.9f);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetRotation(Math::Euler(45, -30, 0));
    sun->AddComponent<Light>(LightType::Directional, Color(1, 0.96f, 0.9f), 1.f);
    if (!options.empty) BuildRide();
    // The loop moves the bike in either case, so an empty run still needs an object to move.
    GameObject* bike = options.empty ? GameObject::Create("Bike") : BuildRider();
    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    Camera* cam = camObject->AddComponent<Camera>();
    // Beyond the far end of the scene, so distance alone does not cull anything built here.
    cam->farClipPlane = 1000;
    // A HUD-sized overlay: ~60 quads in a few commands.
    if (!options.empty)
        renderer.AddOverlayPainter([](OverlayList& list) {
            // Three rows of 20: i = 45 falls in column 5 of row 2, at x = 90, y = 68. The first 40
            // quads and the last 20 differ in their final two arguments.
            for (int i = 0; i < 60; ++i) {
                float x = 20.f + static_cast<float>(i % 20) * 14.f,
                      y = 20.f + static_cast<float>(i / 20) * 24.f;
                OverlayVertex v[4] = {{x, y, 0, 0, 255, 255, 255, 220},
                                      {x + 10, y, 1, 0, 255, 255, 255, 220},
                                      {x + 10, y + 18, 1, 1, 255, 255, 255, 220},
                                      {x, y + 18, 0, 1, 255, 255, 255, 220}};
                list.AddQuad(nullptr, v, 0, 0, i < 40 ? 400 : 0, i < 40 ? 100 : 0);
            }
        });

    std::vector<double> frameSeconds, drawSeconds, showSeconds;
    // Reserved up front so that the vectors do not reallocate while frames are being measured.
    frameSeconds.reserve(static_cast<size_t>(options.frames));
    drawSeconds.reserve(static_cast<size_t>(options.frames));
    showSeconds.reserve(static_cast<size_t>(options.frames));
    // These frames are stepped but not recorded, which keeps first-use costs out of the
    // statistics. The clock below starts before them, so the total printed includes them.
    const int warmUp = 60;
    auto startAll = std::chrono::steady_clock::now();
    for (int f = 0; f < warmUp + options.frames; ++f) {
        // The ride: 20 m/s down the road, the camera 6 behind and 2 up, pitched 10 degrees.
        float z = static_cast<float>(f % 600) * (20.f / 60.f);
        // The position comes from the frame number, not the clock, so a fast and a slow machine
        // draw the same views. It advances a third of a metre a frame and jumps back to 0 after
        // 600 frames, just short of 200 m, well before the road runs out.
        bike->transform.SetPosition({1.5f, 0.1f, z});
        camObject->transform.SetPosition({1.5f, 2.f, z - 6.f});
        camObject->transform.SetRotation(Math::Euler(10, 0, 0));
        // Taken after the objects are moved, so only the engine's step is timed.
        auto t0 = std::chrono::steady_clock::now();
        engine.Step(1.f / 60);
        auto t1 = std::chrono::steady_clock::now();
        if (f >= warmUp) {
            frameSeconds.push_back(std::chrono::duration<double>(t1 - t0).count());
            // The first part runs from the start of the step and so includes the game's update;
            // the second is what remains until the picture is shown.
            drawSeconds.push_back(std::chrono::duration<double>(probe.rendered - t0).count());
            showSeconds.push_back(std::chrono::duration<double>(probe.shown - probe.rendered).count());
        }
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - startAll).count();
    // Takes its vector by value because it sorts, leaving the recorded order alone. For an even
    // count it picks the upper of the two middle samples: index 1000 of 2000.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    // The frame time below which a share q of the samples lies: 0.95 of 2000 gives index 1900. The
    // clamp keeps q = 1 inside the vector.
    auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    // The mean rate is frames divided by their summed time, so slow frames weigh by how long they
    // lasted; averaging the separate rates would flatter the result.
    double sum = 0;
    for (double s : frameSeconds)
        sum += s;
    // Describes the final frame only, so its counts depend on where --frames leaves the camera.
    const DrawStats& s = renderer.Stats();
    std::printf("render bench: backend %s, %dx%d, quality %s, %d renderers, %d frames in %.2f s\n",
                renderer.BackendName(), Screen::Width(), Screen::Height(),
                QualitySettings::Names()[static_cast<size_t>(QualitySettings::GetQualityLevel())].c_str(),
                renderers, options.frames, total);
    std::printf(
        "  last frame: %d meshes drawn, %d culled, %d draw calls, %ld triangles, %d billboards, %d overlay "
        "commands, scene %dx%d\n",
        s.meshesDrawn, s.meshesCulled, s.drawCalls, s.triangles, s.billboards, s.overlayCommands,
        s.renderWidth, s.renderHeight);
    // Rates are inverted times, so the percentiles swap ends: the 95th percentile of frame time is
    // the 5th percentile of fps.
    std::printf(
        "  fps: median %.0f, mean %.0f, 5th percentile %.0f (frame %.3f ms median, %.3f ms at the 95th)\n",
        1.0 / at(0.5), static_cast<double>(frameSeconds.size()) / sum, 1.0 / at(0.95), at(0.5) * 1e3,
        at(0.95) * 1e3);
    // Each median is taken on its own, so the two need not add up to the median frame time.
    std::printf("  median split: %.3f ms up to the end of Render (game + draws issued), %.3f ms to show it\n",
                median(drawSeconds) * 1e3, median(showSeconds) * 1e3);
    return 0;
}
