// The ride scenes by day, by night and in the rain: the saved choice or the environment's own
// picks the gameplay handler's variant, and the variant picks the sky, the fog, the lamps, the
// rain and the bike's low beams.

#include "content/RideLighting.h"
#include "content/Content.h"
#include "content/prefabs/RoadPiece.h"
#include "core/PrefKeys.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLight.h"
#include "ride/KQ_GamePlayHandler.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DayOrNight = KQ_GamePlayHandler::DayOrNight;

struct RideLight : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    RideLight() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~RideLight() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    KQ_GamePlayHandler* Ride() const { return KQ_GamePlayHandler::Instance(); }
    int LitStreetLights() const {
        int n = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag(RoadPieceKit::StreetLightTag))
            n += g->GetComponent<Light>() && g->GetComponent<Light>()->IsActiveAndEnabled();
        return n;
    }
    float Headlamp() const {
        VehicleController* bike = VehicleController::PlayerVehicle();
        VehicleLight* lamp = bike ? bike->gameObject->GetComponentInChildren<VehicleLight>() : nullptr;
        Light* glow = lamp ? lamp->gameObject->GetComponent<Light>() : nullptr;
        return glow ? glow->intensity : -1;
    }
};

TEST_F(RideLight, EachVariantLooksItsOwnInEveryEnvironment) {
    for (const char* scene : {"island", "city", "desert"}) {
        Color skies[3];
        for (int variant : {0, 1, 2}) {
            SCOPED_TRACE(std::string(scene) + " variant " + std::to_string(variant));
            prefs->SetInt(PrefKeys::RideLighting, variant);
            ASSERT_TRUE(engine.LoadSceneNow(scene));
            Frames(30);
            ASSERT_NE(Ride(), nullptr);
            DayOrNight light = static_cast<DayOrNight>(variant);
            EXPECT_EQ(Ride()->dayOrNight, light);
            bool dark = light != DayOrNight::Day;
            RideLighting* lighting = engine.FindObjectOfType<RideLighting>();
            ASSERT_NE(lighting, nullptr);
            const RenderSettings& look = RenderSettings::Active();
            EXPECT_EQ(look.skyColor, lighting->LookOf(light).sky);
            EXPECT_EQ(look.fog, dark);
            skies[variant] = look.skyColor;
            // Two lamps on every piece of the road, lit only at night and in the rain.
            EXPECT_EQ(LitStreetLights(), dark ? 2 * 12 : 0);
            ASSERT_NE(lighting->rain.Get(), nullptr);
            EXPECT_EQ(lighting->rain->IsPlaying(), light == DayOrNight::Rainy);
            EXPECT_EQ(VehicleController::PlayerVehicle()->lowBeamHeadLightsOn, dark);
            EXPECT_EQ(Headlamp() > 0.5f, dark) << Headlamp();
            // The camera sees as far as the fog lets anything through, and its own distance by day.
            ASSERT_NE(lighting->camera.Get(), nullptr);
            float far = lighting->camera->farClipPlane;
            if (dark) {
                EXPECT_GT(far, lighting->LookOf(light).fogEnd);
                EXPECT_LE(far, lighting->LookOf(light).fogEnd + 20);
            } else {
                EXPECT_GT(far, 500.f);
            }
        }
        float brightness[3];
        for (int v = 0; v < 3; ++v)
            brightness[v] = skies[v].r + skies[v].g + skies[v].b;
        EXPECT_LT(brightness[1], brightness[2]) << scene << ": night is darker than rain";
        EXPECT_LT(brightness[2], brightness[0]) << scene << ": rain is darker than day";
    }
}

// Without a saved choice each environment has its own light; a saved value that is no variant
// says so in one line and leaves the environment's own.
TEST_F(RideLight, TheEnvironmentsOwnLightUnlessTheSaveChoosesOne) {
    struct Case {
        const char* scene;
        const char* saved; // none: no saved choice
        DayOrNight light;
        bool logged;
    };
    const Case cases[] = {
        {"island", nullptr, DayOrNight::Day, false}, {"city", nullptr, DayOrNight::Night, false},
        {"desert", nullptr, DayOrNight::Day, false}, {"city", "0", DayOrNight::Day, false},
        {"island", "3", DayOrNight::Day, true},      {"city", "-1", DayOrNight::Night, true},
        {"desert", "rain", DayOrNight::Day, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " saved " + (c.saved ? c.saved : "nothing"));
        prefs->DeleteAll();
        if (c.saved) {
            std::string s = c.saved;
            if (s == "rain")
                prefs->SetString(PrefKeys::RideLighting, s);
            else
                prefs->SetInt(PrefKeys::RideLighting, std::stoi(s));
        }
        Log::Capture capture;
        ASSERT_TRUE(engine.LoadSceneNow(c.scene));
        Frames(2);
        EXPECT_EQ(Ride()->dayOrNight, c.light);
        EXPECT_EQ(capture.Count(Log::Channel::Error, "RideLighting"), c.logged ? 1 : 0)
            << capture.ErrorText();
        EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), c.logged ? 1u : 0u) << capture.ErrorText();
    }
}

} // namespace
