/*
 * Checks what a quality level changes in a rendered frame: resolution, draw distance, fog, lamp
 * glows and particle counts. The level and the render settings are global, so each test sets what
 * it needs, steps a frame and reads the renderer's statistics or last camera pass. The fixture
 * puts both back around each test, which keeps a level chosen here from reaching the next one.
 */
#include "RenderFixture.h"

#include "platform/log/Log.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

namespace {

class QualitySettingsTest : public RenderFixture {};

TEST_F(QualitySettingsTest, LevelsAreLowMediumHighAndOutOfRangeIsClampedAndLogged) {
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    struct Case {
        int asked;
        int applied;
        bool logged;
    };
    for (const Case& c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{3, 2, true},
                          Case{-1, 0, true}, Case{99, 2, true}}) {
        SCOPED_TRACE(c.asked);
        // A new capture for each case, so an error logged for one level is not counted for the
        // next.
        Log::Capture capture;
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.applied);
        EXPECT_EQ(capture.Contains(Log::Channel::Error, "does not exist"), c.logged);
    }
}

TEST_F(QualitySettingsTest, EachLevelChangesResolutionDrawDistanceAndEffects) {
    MakeCamera();
    // The distances straddle the cuts: Low still draws the box at 200 but not the one at 300,
    // Medium loses only the one at 500, and High draws all three.
    MakeBox({0, 0, 200});
    MakeBox({0, 0, 300});
    MakeBox({0, 0, 500});
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform.SetPosition({0, 1, 10});
    lamp->AddComponent<Light>(LightType::Point, Color::Red(), 1.f);
    GameObject* boom = GameObject::Create("Boom");
    boom->transform.SetPosition({0, 0, 20});
    ParticleSettings blast; // one burst of 120, room for 160 at the High level
    blast.looping = false;
    blast.rate = 0;
    blast.burst = 120;
    blast.maxParticles = 160;
    auto* explosion = boom->AddComponent<ParticleSystem>(blast);

    struct Case {
        int level;
        int renderWidth, renderHeight;
        int boxesDrawn;
        int glows;
        int particles;
    };
    // The sizes are a half, three quarters and all of 1280x720. Of 120 particles asked for, Low
    // keeps 35% (42), Medium 70% (84) and High all of them. Low also drops the lamp's glow.
    for (const Case& c :
         {Case{0, 640, 360, 1, 0, 42}, Case{1, 960, 540, 2, 1, 84}, Case{2, 1280, 720, 3, 1, 120}}) {
        SCOPED_TRACE(QualitySettings::Names()[c.level]);
        QualitySettings::SetQualityLevel(c.level);
        explosion->Play(); // Play restarts, bursting again
        // Removes the burst that Play has just made; otherwise it would add to the 120 emitted
        // next and the count would not show the level's share alone.
        explosion->Clear();
        explosion->Emit(120);
        Frame();
        const DrawStats& s = renderer().Stats();
        EXPECT_EQ(s.renderWidth, c.renderWidth);
        EXPECT_EQ(s.renderHeight, c.renderHeight);
        EXPECT_EQ(s.meshesDrawn, c.boxesDrawn);
        EXPECT_EQ(s.meshesCulled, 3 - c.boxesDrawn);
        EXPECT_EQ(explosion->ParticleCount(), c.particles);
        EXPECT_EQ(s.billboards, c.glows + explosion->ParticleCount());
    }
}

TEST_F(QualitySettingsTest, FogNeverEndsBeyondTheDrawDistance) {
    Camera* cam = MakeCamera();
    RenderSettings::Active().fog = true;
    RenderSettings::Active().fogStartDistance = 400;
    RenderSettings::Active().fogEndDistance = 900;
    for (int level = 0; level < 3; ++level) {
        QualitySettings::SetQualityLevel(level);
        Frame();
        const CameraPass& p = renderer().LastFrame().passes.at(0);
        float draw = QualitySettings::Current().drawDistance;
        EXPECT_TRUE(p.fog);
        EXPECT_LE(p.fogEnd, draw);
        // The start has to move in too: at Low, where a box 300 away is already culled, a start of
        // 400 would lie behind the fog's end.
        EXPECT_LT(p.fogStart, p.fogEnd);
    }
    // Without the environment's fog, a haze in the sky colour hides the cut (only where the
    // draw distance is shorter than the camera's own far plane).
    RenderSettings::Active().fog = false;
    QualitySettings::SetQualityLevel(0);
    Frame();
    EXPECT_TRUE(renderer().LastFrame().passes.at(0).fog);
    EXPECT_EQ(renderer().LastFrame().passes.at(0).fogColor, RenderSettings::Active().skyColor);
    // 100 is nearer than Low's draw distance, so the camera's far plane makes the cut and no haze
    // is added.
    cam->farClipPlane = 100;
    Frame();
    EXPECT_FALSE(renderer().LastFrame().passes.at(0).fog);
}

TEST_F(QualitySettingsTest, LampsGlowByTheirIntensity) {
    MakeCamera();
    GameObject* car = GameObject::Create("Car");
    car->transform.SetPosition({0, 0, 10});
    auto* brake = car->AddComponent<Light>(LightType::Point, Color::Red(), 0.f);
    Frame();
    EXPECT_EQ(renderer().Stats().billboards, 0) << "a lamp at intensity 0 is dark";
    brake->intensity = 0.3f;
    Frame();
    ASSERT_EQ(renderer().Stats().billboards, 1);
    // The statistics count whole billboards while this list holds vertices, so index 0 is a corner
    // of the one glow. Pure red at intensity 0.3 gives 0.3 in both red and alpha.
    const BillboardVertex& v = renderer().LastFrame().billboards[0];
    EXPECT_EQ(v.r, Color::ToByte(0.3f));
    EXPECT_EQ(v.a, Color::ToByte(0.3f));
    car->transform.SetPosition({0, 0, -10});
    Frame();
    EXPECT_EQ(renderer().Stats().billboards, 0) << "behind the camera";
}

} // namespace
