// From the start scene to the garage, and from the garage's loading screen into a ride: when the
// switch happens, what the bar and the percentage show on the way, and what an unknown scene
// name does.

#include "core/CoreFixture.h"
#include "core/PrefKeys.h"
#include "core/SceneLoader.h"
#include "core/StartScreen.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

// Build list: 0 the start scene, 1 a garage holding a hidden loading screen, 2 and 3 rides.
struct SceneFlowFixture : CoreFixture {
    struct Screen {
        bool bar = true;
        bool text = true;
        bool autoContinue = true;
        bool executeInStart = true;
    } screen;
    Ref<SceneLoader> loader;
    int garageLoads = 0;

    SceneFlowFixture() {
        engine.RegisterScene("Start", [] { GameObject::Create("StartScreen")->AddComponent<StartScreen>(); });
        engine.RegisterScene("Garage", [this] { BuildGarage(); });
        engine.RegisterScene("city", [] { GameObject::Create("Ride"); });
        engine.RegisterScene("desert", [] { GameObject::Create("Ride"); });
    }

    void BuildGarage() {
        ++garageLoads;
        GameObject* root = GameObject::Create("LoadingScreen");
        SceneLoader* l = root->AddComponent<SceneLoader>();
        l->executeInStart = screen.executeInStart;
        l->autoLoadNextSceneOnComplete = screen.autoContinue;
        if (screen.bar) l->loadingBar_I = GameObject::Create("Bar", &root->transform)->AddComponent<Slider>();
        if (screen.text)
            l->loadingValue_T = GameObject::Create("Value", &root->transform)->AddComponent<Text>();
        GameObject* tap = GameObject::Create("Continue", &root->transform);
        tap->AddComponent<Button>()->BindOperation(l, "TapToContinue");
        tap->SetActive(false);
        l->continueButton = tap;
        root->SetActive(false);
        loader = l;
    }

    // In the garage, as the launch of a ride leaves it: the scene's name handed over, the
    // screen shown.
    void OpenGarage(const std::string& ride = "city") {
        engine.LoadSceneNow("Garage");
        Launch(ride);
    }
    void Launch(const std::string& scene) {
        loader->gameObject->SendMessage("SetSceneName", scene);
        loader->gameObject->SetActive(true);
    }

    std::string Active() const { return engine.ActiveScene().name; }
    Slider* Bar() { return loader->loadingBar_I.Get(); }
    std::string Percent() { return loader->loadingValue_T->GetText(); }
    GameObject* ContinueButton() { return loader->continueButton.Get(); }

    // Frames of `dt` until the scene changes or `seconds` have gone; the number of frames run.
    int StepUntilSwitch(float dt, float seconds) {
        int frames = 0;
        std::string start = Active();
        while (Active() == start && frames * dt < seconds) {
            engine.Step(dt);
            ++frames;
        }
        return frames;
    }
};

struct FrameStep {
    float dt;
    const char* lastPercent; // what the percentage holds once the bar is full
};

// 0.25 and 0.3125 reach 5 s exactly; 0.1875 jumps from 4.875 s to past the end; 1/60 and 1/30
// add up with rounding.
const FrameStep FrameSteps[] = {
    {0.25f, "100%"}, {0.3125f, "100%"}, {0.1875f, "97%"}, {1.f / 60, "99%"}, {1.f / 30, "99%"},
};

TEST_F(SceneFlowFixture, TheRideReplacesTheGarageInTheFirstFrameTheScreenHasBeenShownFullTime) {
    for (const FrameStep& step : FrameSteps) {
        SCOPED_TRACE("dt " + std::to_string(step.dt));
        OpenGarage();
        bool switched = false;
        for (int frame = 0; frame < 1000 && !switched; ++frame) {
            float before = loader->sceneLoaderEnabledTime;
            bool reaches = before + step.dt >= loader->waitTimeToLoad;
            engine.Step(step.dt);
            switched = Active() == "city";
            ASSERT_EQ(switched, reaches) << "frame " << frame << ", shown " << before << " s before it";
        }
        EXPECT_TRUE(switched);
    }
}

TEST_F(SceneFlowFixture, WithoutAutoContinueTheFullBarWaitsForTheTap) {
    screen.autoContinue = false;
    for (const FrameStep& step : FrameSteps) {
        SCOPED_TRACE("dt " + std::to_string(step.dt));
        OpenGarage();
        EXPECT_FALSE(ContinueButton()->ActiveSelf());
        StepUntilSwitch(step.dt, 7);
        ASSERT_EQ(Active(), "Garage");
        EXPECT_FLOAT_EQ(Bar()->Value(), 1.f);
        EXPECT_EQ(Percent(), step.lastPercent);
        EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, loader->waitTimeToLoad);
        EXPECT_EQ(loader->GetStage(), SceneLoader::Stage::Waiting);
        ASSERT_TRUE(ContinueButton()->ActiveSelf());

        // Taps change nothing until the next step of the loading routine.
        ContinueButton()->GetComponent<Button>()->Press();
        EXPECT_EQ(Active(), "Garage");
        engine.Step(step.dt);
        EXPECT_EQ(Active(), "city");
    }
}

TEST_F(SceneFlowFixture, TheBarAndThePercentageFollowTheTimeOnScreenNotTheLoad) {
    OpenGarage();
    // The background load is at 0.9 within 0.25 s; the bar takes its five seconds.
    for (int i = 0; i < 10; ++i)
        engine.Step(0.25f);
    EXPECT_GE(loader->Progress(), 0.9f);
    EXPECT_FLOAT_EQ(Bar()->Value(), 0.5f);
    EXPECT_EQ(Percent(), "50%");
    EXPECT_EQ(loader->GetStage(), SceneLoader::Stage::Loading);
    EXPECT_FALSE(ContinueButton()->ActiveSelf());
}

TEST_F(SceneFlowFixture, StartingWritesLevelIndexOneAndLoadsOnlyWhenToldTo) {
    screen.executeInStart = false;
    engine.LoadSceneNow("Garage");
    Prefs().SetInt(PrefKeys::LevelIndex, 3); // the garage's choice
    Launch("city");
    engine.Step(0.1f);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::LevelIndex), 1);
    StepUntilSwitch(0.1f, 8);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(loader->GetStage(), SceneLoader::Stage::Shown);

    // A button may start it by name; the screen has been shown for 8 s already.
    loader->gameObject->SendMessage("LoadScene", std::string("city"));
    EXPECT_EQ(loader->sceneName_s, "city");
    // As soon as the background load allows: the screen has been shown long enough.
    StepUntilSwitch(0.1f, 1);
    EXPECT_EQ(Active(), "city");
}

TEST_F(SceneFlowFixture, HiddenBeforeItsRideCameTheScreenStartsOverWhenShownAgain) {
    OpenGarage("city");
    for (int i = 0; i < 20; ++i)
        engine.Step(0.1f);
    // The player leaves the screen and launches another ride.
    loader->gameObject->SetActive(false);
    for (int i = 0; i < 50; ++i)
        engine.Step(0.1f);
    EXPECT_EQ(Active(), "Garage");
    Launch("desert");
    EXPECT_FLOAT_EQ(loader->sceneLoaderEnabledTime, 0.f);
    float shown = 0.1f * static_cast<float>(StepUntilSwitch(0.1f, 8));
    EXPECT_EQ(Active(), "desert");
    EXPECT_NEAR(shown, 5.f, 0.15f);
}

TEST_F(SceneFlowFixture, StartScreenBringsTheGarage) {
    engine.LoadSceneNow("Start");
    StepUntilSwitch(0.1f, 2);
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(engine.ActiveScene().buildIndex, SceneLoader::GarageBuildIndex);
}

TEST_F(SceneFlowFixture, AMissingBarIsReportedOnceAndTheRideStillComes) {
    struct Case {
        const char* name;
        bool bar, text;
        int barReports;
    };
    for (const Case& c : {Case{"no bar", false, true, 1}, Case{"no percentage", true, false, 0}}) {
        SCOPED_TRACE(c.name);
        screen.bar = c.bar;
        screen.text = c.text;
        Log::Capture log;
        OpenGarage();
        StepUntilSwitch(0.1f, 6);
        EXPECT_EQ(Active(), "city");
        EXPECT_EQ(log.Count(Log::Channel::Error, "no bar"), c.barReports);
        EXPECT_EQ(log.Lines(Log::Channel::Error).size(), static_cast<size_t>(c.barReports));
    }
}

TEST_F(SceneFlowFixture, AnUnknownSceneIsLoggedAndThePlayerIsBackInTheGarage) {
    Log::Capture log;
    OpenGarage("moon");
    StepUntilSwitch(0.1f, 1);
    EXPECT_TRUE(log.Contains(Log::Channel::Error, "no scene 'moon'"));
    EXPECT_EQ(Active(), "Garage");
    EXPECT_EQ(garageLoads, 2); // built again, its loading screen hidden
    EXPECT_FALSE(loader->gameObject->ActiveSelf());
}

} // namespace
