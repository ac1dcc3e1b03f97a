// The first launch's consent question in a start scene: the pause and the held loader, the
// saved answer, the answer reaching both ad SDKs, and later launches going on at once.

#include "ads/SetUserAccessValueForAdNetworkds.h"
#include "core/MainThreadDispatcher.h"
#include "core/PrefKeys.h"
#include "core/StartScreen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/sdk/BannerSdk.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The panel and gate references are filled by the scene's builder, so they are empty until Launch
// and point to new objects after each one.
struct ConsentGate : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    Ref<SetUserAccessValueForAdNetworkds> gate;
    Ref<GameObject> panel;

    ConsentGate() {
        PreferenceStore::SetCurrent(store.get());
        // As the start scene lays them out: the dispatcher, the held loader, the gate and its panel.
        engine.RegisterScene("Start", [this] {
            GameObject::Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
            auto* loader = GameObject::Create("StartScreen")->AddComponent<StartScreen>();
            loader->executeInStart = false;
            GameObject* canvas = GameObject::Create("ConsentCanvas");
            panel = GameObject::Create("ConsentPanel", &canvas->transform);
            panel->SetActive(false);
            gate = canvas->AddComponent<SetUserAccessValueForAdNetworkds>();
            gate->consentPanelToEnable = panel;
            gate->sceneLoader = loader;
        });
        engine.RegisterScene("Garage", [] { GameObject::Create("Garage"); });
    }
    // Takes the store out of use before the members, and the store with them, are destroyed.
    ~ConsentGate() override { PreferenceStore::SetCurrent(nullptr); }

    void Launch() { engine.LoadSceneNow("Start"); }
    std::string Active() const { return engine.ActiveScene().name; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
};

TEST_F(ConsentGate, TheFirstLaunchWaitsForTheAnswerAndSavesIt) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Clears the answer saved by the previous pass, so that each pass is a first launch.
        store->DeleteAll();
        // Both SDKs start with the opposite value, so a match below can only come from the answer
        // given.
        MediationSdk::Get().SetHasUserConsent(!yes);
        BannerSdk::Get().SetHasUserConsent(!yes);
        Launch();
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 0.f);
        EXPECT_EQ(Screen::SleepTimeout(), -1);
        // Frames still run with the time scale at 0, so the loader would have its chance to go on
        // if it were not held.
        Frames(30);
        EXPECT_EQ(Active(), "Start") << "nothing loads behind the question";
        EXPECT_FALSE(store->HasKey(PrefKeys::IsConsentSetted));

        // Sent by name to the gate's object, so these method names are part of what must not
        // change.
        gate->gameObject->SendMessage(yes ? "SetConsentToYes" : "SetConsentToNo");
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_EQ(store->GetInt(PrefKeys::IsConsentSetted), 1);
        // The fallback of -1 tells a saved "no", which is 0, from a key that was never written.
        EXPECT_EQ(store->GetInt(PrefKeys::ConsentValue, -1), yes ? 1 : 0);
        // The answer governs both SDKs' requests from now on.
        EXPECT_EQ(MediationSdk::Get().HasUserConsent(), yes);
        EXPECT_EQ(BannerSdk::Get().HasUserConsent(), yes);
        EXPECT_TRUE(panel->ActiveSelf()) << "closed by the dispatcher's next update, not in the press";
        Frames(1);
        EXPECT_FALSE(panel->ActiveSelf());
        // Two seconds of game time at 1/60 s a frame, enough for the loader to bring up the next
        // scene. It can pass only because the scale is back at 1.
        Frames(120);
        EXPECT_EQ(Active(), "Garage");
    }
}

TEST_F(ConsentGate, LaterLaunchesHandTheSavedAnswerOverAndGoOnAtOnce) {
    for (int saved : {1, 0}) {
        SCOPED_TRACE(saved);
        // Writes what a first launch leaves behind, so the question must not come up again.
        store->SetInt(PrefKeys::IsConsentSetted, 1);
        store->SetInt(PrefKeys::ConsentValue, saved);
        MediationSdk::Get().SetHasUserConsent(saved == 0);
        BannerSdk::Get().SetHasUserConsent(saved == 0);
        // An odd scale on purpose: reading 1 afterwards shows that the gate sets it even when it
        // has not paused anything.
        Time::SetTimeScale(0.5f);
        Launch();
        EXPECT_FALSE(panel->ActiveSelf());
        EXPECT_EQ(Time::TimeScale(), 1.f);
        EXPECT_EQ(MediationSdk::Get().HasUserConsent(), saved == 1);
        EXPECT_EQ(BannerSdk::Get().HasUserConsent(), saved == 1);
        Frames(120);
        EXPECT_EQ(Active(), "Garage");
        EXPECT_EQ(store->GetInt(PrefKeys::ConsentValue), saved) << "a later launch writes nothing";
    }
}

TEST_F(ConsentGate, APauseNeverOutlivesTheGate) {
    Launch();
    ASSERT_EQ(Time::TimeScale(), 0.f);
    // The gate goes inactive with the question unanswered. It must give the time scale back
    // itself, or the game would stay frozen with nothing left to end the pause.
    gate->gameObject->SetActive(false);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

} // namespace
