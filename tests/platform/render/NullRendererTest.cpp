/*
 * Runs the renderer without a window and checks what it records and counts: batches, culling,
 * bounds, overlay quads and scene settings. Tests build a scene through the fixture, call Frame,
 * and read Stats, LastFrame or Overlay. Some capture the log, and the capture must start before
 * the call whose message is expected. One test drives the renderer's frame steps directly to count
 * heap allocations, and another uses overlay lists with no renderer.
 */
#include "AllocationCounter.h"
#include "RenderFixture.h"

#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Takes the display away for the test's lifetime.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            // getenv returns a pointer into the environment that unsetenv may invalidate, so the
            // text is copied first. nullopt keeps "was not set" apart from "was set to an empty
            // string".
            const char* v = std::getenv(name);
            saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(name);
        }
        setenv("SDL_VIDEODRIVER", "x11", 1); // not the off-screen or dummy drivers
    }
    // Variables that were not set before are removed again, which also clears the driver name the
    // constructor put in. The environment belongs to the whole process, so leftovers would reach
    // later tests.
    ~NoDisplay() {
        for (auto& [name, value] : saved)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
    }

private:
    // The names are string literals and outlive this object, so plain pointers are enough; the
    // values need their own copies.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
};

class NullRendererTest : public RenderFixture {};

TEST_F(NullRendererTest, AskingForAWindowWithoutADisplayFallsBackToHeadlessOnce) {
    // Must exist before Open, which is where the window is asked for.
    NoDisplay noDisplay;
    Log::Capture capture;
    RendererOptions options;
    options.windowed = true;
    options.width = 800;
    options.height = 600;
    // False means no window was opened, not that the renderer is unusable: the frames below are
    // still processed and counted.
    EXPECT_FALSE(renderer().Open(options));
    EXPECT_FALSE(renderer().IsWindowed());
    EXPECT_STREQ(renderer().BackendName(), "null");
    EXPECT_EQ(renderer().NativeWindow(), nullptr);
    EXPECT_EQ(capture.Count(Log::Channel::Plain, "no window can be opened"), 1);
    EXPECT_EQ(Screen::Width(), 800) << "the headless screen keeps the asked-for size";
    MakeCamera();
    MakeBox({0, 0, 5});
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(capture.Count(Log::Channel::Plain, "no window can be opened"), 1)
        << "said once, not every frame";
    // frames adds up over the run, while meshesDrawn covers one frame: three frames of one box
    // give 3 and 1.
    EXPECT_EQ(renderer().Stats().frames, 3);
    EXPECT_EQ(renderer().Stats().meshesDrawn, 1);
    EXPECT_TRUE(capture.ErrorText().empty()) << capture.ErrorText();
}

TEST_F(NullRendererTest, HeadlessResolutionRequestsSetTheScreenSize) {
    MakeCamera();
    Screen::SetResolution(800, 600, false);
    Frame();
    EXPECT_EQ(renderer().Stats().renderWidth, 800);
    EXPECT_EQ(renderer().Stats().renderHeight, 600);
    // The camera's aspect has to follow the new size: 800 / 600 is about 1.333.
    EXPECT_NEAR(Camera::Main()->Aspect(), 800.f / 600.f, 1e-5f);
}

TEST_F(NullRendererTest, ScreenshotsHeadlessAreLoggedAndNothingIsWritten) {
    MakeCamera();
    Frame();
    auto path = std::filesystem::temp_directory_path() / "pr_headless_shot.png";
    // A file left by an earlier run would make the check for a missing file fail.
    std::filesystem::remove(path);
    Log::Capture capture;
    EXPECT_FALSE(renderer().SaveScreenshot(path.string()));
    // Another frame runs before the check, so a picture written late would be noticed as well.
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(capture.Contains(Log::Channel::Plain, "headless, no picture exists"));
    // An empty name is a caller's mistake and goes to the error channel; a headless request is
    // only a plain message.
    EXPECT_FALSE(renderer().SaveScreenshot(""));
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "no file name"));
}

TEST_F(NullRendererTest, CountsBatchesCullsWhatNoCameraSeesAndHonoursLayers) {
    MakeCamera();
    auto red = Material::Create("red", Color::Red());
    MakeBox({0, 0, 5});
    MakeBox({1, 0, 6});
    MakeBox({-1, 0, 7}, red);
    MakeBox({0, 0, -5});  // behind the camera
    MakeBox({80, 0, 10}); // far off to the side
    MeshRenderer* hidden = MakeBox({0, 0, 8});
    hidden->gameObject->layer = 8;
    // Clears bit 8 alone, so the camera still sees every other layer.
    Camera::Main()->cullingMask = ~(1u << 8);
    Frame();
    const DrawStats& s = renderer().Stats();
    EXPECT_EQ(s.cameras, 1);
    // The box on the hidden layer counts neither as drawn nor as culled: six boxes give 3 drawn, 2
    // culled and 1 ignored.
    EXPECT_EQ(s.meshesDrawn, 3);
    EXPECT_EQ(s.meshesCulled, 2);
    EXPECT_EQ(s.drawCalls, 2) << "grey boxes share one batch, the red one has its own";
    // A box has six faces of two triangles, so three boxes make 36. Batching lowers the draw
    // calls, not the triangles.
    EXPECT_EQ(s.triangles, 3 * 12);
    EXPECT_EQ(s.renderWidth, 1280);
}

TEST_F(NullRendererTest, DisabledAndDestroyedRenderersLeaveTheFrame) {
    MakeCamera();
    MeshRenderer* a = MakeBox({0, 0, 5});
    MeshRenderer* b = MakeBox({1, 0, 5});
    MakeBox({2, 0, 5});
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 3);
    a->SetEnabled(false);
    engine.Destroy(b->gameObject);
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 1);
    // Disabling takes a renderer off the list just as destroying does, so one of three is left.
    // Enabling it again puts it back.
    EXPECT_EQ(renderer().renderers.Size(), 1u);
    a->SetEnabled(true);
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 2);
}

TEST_F(NullRendererTest, SkinnedFiguresDrawTheirLimbsAtTheBones) {
    MakeCamera({0, 1, -5});
    GameObject* rider = GameObject::Create("Rider");
    GameObject* hips = GameObject::Create("Hips", &rider->transform);
    GameObject* leg = GameObject::Create("Leg", &hips->transform);
    leg->transform.SetLocalPosition({0, -1, 0});
    auto* body = rider->AddComponent<SkinnedMeshRenderer>(nullptr, Material::Create("skin", Color::Yellow()));
    body->AddPart(hips, MeshBuilder::Box({0.4f, 0.3f, 0.3f}));
    body->AddPart(leg, MeshBuilder::Cylinder(0.1f, 0.8f));
    {
        Log::Capture capture;
        body->AddPart(nullptr, unitBox);
        EXPECT_TRUE(capture.Contains(Log::Channel::Error, "needs both a bone and a mesh"));
    }
    MakeBox({3, 0, 0});
    Frame();
    // Each part of the figure counts as a mesh: hips, leg and the separate box.
    EXPECT_EQ(renderer().Stats().meshesDrawn, 3);
    Bounds b = body->GetBounds();
    // The leg's bone sits at y -1 and its cylinder reaches 0.4 further down, giving -1.4. The top
    // is half the height of the hip box, 0.15.
    EXPECT_NEAR(b.Min().y, -1.4f, 1e-4f);
    EXPECT_NEAR(b.Max().y, 0.15f, 1e-4f);
    // The game collects the two kinds apart.
    EXPECT_EQ(rider->GetComponentsInChildren<MeshRenderer>().size(), 0u);
    EXPECT_EQ(rider->GetComponentsInChildren<SkinnedMeshRenderer>().size(), 1u);

    leg->SetActive(false);
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 2);
    // A part whose bone is gone must be skipped in drawing and in the bounds, which shrink to the
    // hip box at -0.15.
    engine.Destroy(leg);
    Frame();
    EXPECT_EQ(renderer().Stats().meshesDrawn, 2);
    EXPECT_NEAR(body->GetBounds().Min().y, -0.15f, 1e-4f);
}

TEST_F(NullRendererTest, WorldBoundsFollowTheTransform) {
    MeshRenderer* r = MakeBox({0, 0, 0}, nullptr, MeshBuilder::Box({2, 1, 4}));
    EXPECT_EQ(r->GetBounds().extents, Vector3(1, 0.5f, 2));
    r->transform->SetPosition({10, 0, 100});
    r->transform->SetRotation(Math::Euler(0, 90, 0));
    Bounds b = r->GetBounds();
    EXPECT_NEAR(b.center.z, 100.f, 1e-4f);
    // A quarter turn about y swaps the x and z extents: 1 and 2 become 2 and 1. These reads also
    // matter for the next step, since they leave bounds that the parent's scale must outdate.
    EXPECT_NEAR(b.extents.x, 2.f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1.f, 1e-4f);
    GameObject* parent = GameObject::Create("Parent");
    r->transform->SetParent(&parent->transform);
    parent->transform.SetLocalScale({3, 3, 3});
    EXPECT_NEAR(r->GetBounds().extents.x, 6.f, 1e-3f) << "a parent's change reaches the cached bounds";
    MeshRenderer* empty = MakeBox({4, 5, 6});
    // Without a mesh the bounds shrink to a point at the object's position, not at the world
    // origin.
    empty->SetMesh(nullptr);
    EXPECT_EQ(empty->GetBounds().center, Vector3(4, 5, 6));
    EXPECT_EQ(empty->GetBounds().extents, Vector3(0.f));
}

TEST_F(NullRendererTest, OverlayIsPaintedEveryFrameAndCountedAfterTheScene) {
    MakeCamera();
    auto quad = [](OverlayList& list, float x) {
        OverlayVertex v[4] = {{x, 0, 0, 0, 255, 255, 255, 255},
                              {x + 10, 0, 1, 0, 255, 255, 255, 255},
                              {x + 10, 10, 1, 1, 255, 255, 255, 255},
                              {x, 10, 0, 1, 255, 255, 255, 255}};
        list.AddQuad(nullptr, v, 0, 0, 5, 5);
    };
    int painted = 0;
    int first = renderer().AddOverlayPainter([&](OverlayList& list) {
        ++painted;
        quad(list, 0);
    });
    // Declared ahead of the call because the painter captures it by reference and needs its own
    // id, which is known only once AddOverlayPainter has returned.
    int second = 0;
    second = renderer().AddOverlayPainter([&](OverlayList& list) {
        quad(list, 50);
        renderer().RemoveOverlayPainter(second); // a painter may leave while painting
        // Painters added while painting wait for the next frame: the first frame holds the quads
        // at 0 and 50, the second those at 0 and 100, eight vertices each time.
        renderer().AddOverlayPainter([&](OverlayList& l) { quad(l, 100); });
    });
    Frame();
    EXPECT_EQ(renderer().Stats().overlayCommands, 1) << "equal texture and clip: one command";
    EXPECT_EQ(renderer().Overlay().Vertices().size(), 8u);
    Frame();
    EXPECT_EQ(renderer().Overlay().Vertices().size(), 8u) << "emptied at the start of each frame";
    EXPECT_EQ(renderer().LastFrame().overlay, &renderer().Overlay());
    renderer().RemoveOverlayPainter(first);
    Frame();
    EXPECT_EQ(painted, 2);
    EXPECT_EQ(renderer().Overlay().Vertices().size(), 4u);
    EXPECT_GE(renderer().Stats().drawCalls, 1);

    // An exception from a painter must end up in the log and not escape from Frame.
    renderer().AddOverlayPainter([](OverlayList&) { throw std::runtime_error("font missing"); });
    Log::Capture capture;
    Frame();
    EXPECT_TRUE(capture.Contains(Log::Channel::Error, "font missing"));
}

// Appending a whole list gives the same vertices, indices and commands as adding its quads one
// by one: the first appended command carries on a matching last one, the others stay apart.
TEST(OverlayListAppend, MatchesAddingTheQuadsOneByOne) {
    auto other = Texture::White();
    auto tinted = std::make_shared<Texture>(2, 2, "tinted");
    auto quad = [](OverlayList& list, const std::shared_ptr<Texture>& t, float x, int clip) {
        OverlayVertex v[4] = {{x, 0, 0, 0, 255, 255, 255, 255},
                              {x + 10, 0, 1, 0, 255, 255, 255, 255},
                              {x + 10, 10, 1, 1, 255, 255, 255, 255},
                              {x, 10, 0, 1, 255, 255, 255, 255}};
        list.AddQuad(t, v, 0, 0, clip, clip);
    };
    struct Step {
        bool tintedTexture;
        int clip;
    };
    // The last step here and the first one appended share texture and clip, so they have to join
    // across the seam between the lists.
    const Step before[] = {{false, 0}, {true, 0}};
    const Step appended[] = {{true, 0}, {true, 0}, {false, 0}, {false, 5}};
    OverlayList oneByOne, whole, part;
    float x = 0;
    for (const Step& s : before) {
        quad(oneByOne, s.tintedTexture ? tinted : other, x, s.clip);
        quad(whole, s.tintedTexture ? tinted : other, x, s.clip);
        // Moving each quad along gives it its own x, so a swapped or missing quad shows in the
        // vertex comparison.
        x += 20;
    }
    for (const Step& s : appended) {
        quad(oneByOne, s.tintedTexture ? tinted : other, x, s.clip);
        quad(part, s.tintedTexture ? tinted : other, x, s.clip);
        x += 20;
    }
    whole.Append(part);
    ASSERT_EQ(whole.Vertices().size(), oneByOne.Vertices().size());
    for (size_t i = 0; i < whole.Vertices().size(); ++i)
        EXPECT_EQ(whole.Vertices()[i].x, oneByOne.Vertices()[i].x);
    // The part's indices count from its own first vertex, so Append must shift them by the
    // vertices already there, 8 for two quads.
    EXPECT_EQ(whole.Indices(), oneByOne.Indices());
    // The part alone has three commands; its first joins the last of the two before it, so 2 + 3 -
    // 1 = 4.
    ASSERT_EQ(whole.Commands().size(), 4u); // white, tinted x3, white, white clipped
    ASSERT_EQ(whole.Commands().size(), oneByOne.Commands().size());
    for (size_t i = 0; i < whole.Commands().size(); ++i) {
        EXPECT_EQ(whole.Commands()[i].texture, oneByOne.Commands()[i].texture);
        EXPECT_EQ(whole.Commands()[i].firstIndex, oneByOne.Commands()[i].firstIndex);
        EXPECT_EQ(whole.Commands()[i].indexCount, oneByOne.Commands()[i].indexCount);
        EXPECT_EQ(whole.Commands()[i].clipW, oneByOne.Commands()[i].clipW);
    }
}

TEST_F(NullRendererTest, NoCameraStillRendersTheOverlay) {
    MakeBox({0, 0, 5});
    renderer().AddOverlayPainter([](OverlayList& list) {
        OverlayVertex v[4] = {};
        list.AddQuad(nullptr, v);
    });
    Frame();
    // The box exists but no camera looks at it, so the only thing left to draw is the overlay
    // quad.
    EXPECT_EQ(renderer().Stats().cameras, 0);
    EXPECT_EQ(renderer().Stats().meshesDrawn, 0);
    EXPECT_EQ(renderer().Stats().overlayCommands, 1);
}

TEST_F(NullRendererTest, ASteadyFrameAllocatesNothing) {
    MakeCamera({0, 2, -10});
    auto red = Material::Create("red", Color::Red());
    auto glass = Material::CreateTransparent("glass", Color(1, 1, 1, 0.4f));
    // Every third box is red: 20 red and 40 grey, spread over six columns.
    for (int i = 0; i < 60; ++i)
        MakeBox({static_cast<float>(i % 6) * 2, 0, static_cast<float>(i)}, i % 3 ? grey : red);
    MakeBox({0, 1, 3}, glass);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform.SetPosition({1, 1, 4});
    lamp->AddComponent<Light>(LightType::Point, Color::Yellow(), 1.f);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>(LightType::Directional);
    GameObject* flame = GameObject::Create("Flame");
    flame->transform.SetPosition({0, 0, 5});
    ParticleSettings exhaust; // a looping flame that moves with its object, at most 60 particles
    // Rate times lifetime, 90 x 0.25, gives about 22 live particles, so the flame settles below
    // its limit of 60 and its lists stop growing.
    exhaust.rate = 90;
    exhaust.lifetime = 0.25f;
    exhaust.maxParticles = 60;
    exhaust.worldSpace = false;
    flame->AddComponent<ParticleSystem>(exhaust)->Play();
    renderer().AddOverlayPainter([](OverlayList& list) {
        OverlayVertex v[4] = {{0, 0, 0, 0, 255, 0, 0, 255},
                              {10, 0, 1, 0, 255, 0, 0, 255},
                              {10, 10, 1, 1, 255, 0, 0, 255},
                              {0, 10, 0, 1, 255, 0, 0, 255}};
        // The clip's x differs for each quad, which keeps them from merging and makes the command
        // list grow to 20 entries.
        for (int i = 0; i < 20; ++i)
            list.AddQuad(nullptr, v, i, 0, 100, 100);
    });
    for (int i = 0; i < 30; ++i)
        Frame(); // the flame fills up; lists reach their size
    // Makes sure there are particles to draw; with an empty flame the count below would say
    // nothing about them.
    ASSERT_GT(renderer().Stats().billboards, 1);
    // Starts after the warm-up, so the growth of the lists is left out. The loop calls the three
    // renderer steps itself, in their frame order, so that only their allocations are counted.
    AllocationCounter counter;
    for (int i = 0; i < 20; ++i) {
        renderer().BeginFrame();
        renderer().Render();
        renderer().EndFrame();
    }
    EXPECT_EQ(counter.Count(), 0u);
}

TEST_F(NullRendererTest, SceneUnloadsResetTheEnvironment) {
    // Only island touches the fog and city sets nothing, so fog that is off at the end must have
    // been reset by the scene change.
    engine.RegisterScene("island", [] { RenderSettings::Active().fog = true; });
    engine.RegisterScene("city", [] {});
    // The result is unused; the call is here so that the renderer is in place before the first
    // scene loads.
    renderer();
    ASSERT_TRUE(engine.LoadSceneNow("island"));
    EXPECT_TRUE(RenderSettings::Active().fog);
    ASSERT_TRUE(engine.LoadSceneNow("city"));
    EXPECT_FALSE(RenderSettings::Active().fog);
}

} // namespace
