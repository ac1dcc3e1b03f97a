#include "core/PlayerSettings.h"
#include "core/PrefKeys.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// One start of the game after another over the same saved data: each start is an engine with
// headless input and a window that records what it is asked to become.
struct PlayerSettingsTest : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    std::optional<Engine> engine;
    std::vector<bool> fullscreenAsked;
    PlayerSettings* settings = nullptr;

    PlayerSettingsTest() { PreferenceStore::SetCurrent(store.get()); }
    ~PlayerSettingsTest() override {
        engine.reset();
        PreferenceStore::SetCurrent(nullptr);
    }

    PlayerSettings* Start() {
        engine.reset();
        engine.emplace();
        fullscreenAsked.clear();
        engine->InstallSystem(std::make_unique<Input>(Input::Devices::None));
        Screen::SetResolutionHandler(
            [this](int, int, bool fullscreen) { fullscreenAsked.push_back(fullscreen); });
        settings = GameObject::Create("PlayerSettings")->AddComponent<PlayerSettings>();
        return settings;
    }
    void Frame() { engine->Step(1.f / 60); }
    void Focus(bool focused) {
        Input::Get().InjectFocus(focused);
        Frame();
    }
    bool Call(const char* operation, Value argument) {
        return settings->CallOperation(operation, std::span<const Value>(&argument, 1));
    }
};

TEST_F(PlayerSettingsTest, EachSettingIsAppliedSavedAndReadBackAtTheNextStart) {
    Start();
    // A fresh install: full volumes, a window, holding in the background.
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 1.f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.f);
    EXPECT_FALSE(settings->Fullscreen());
    EXPECT_TRUE(settings->PauseOnFocusLoss());
    EXPECT_TRUE(fullscreenAsked.empty());

    // The panel reaches them by name.
    ASSERT_TRUE(Call("SetMusicVolume", 0.25f));
    ASSERT_TRUE(Call("SetEffectsVolume", 0.5f));
    ASSERT_TRUE(Call("SetFullscreen", true));
    ASSERT_TRUE(Call("SetPauseOnFocusLoss", false));
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.25f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.5f);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(fullscreenAsked, std::vector<bool>{true});
    EXPECT_EQ(store->GetFloat(PrefKeys::SettingsMusicVolume), 0.25f);
    EXPECT_EQ(store->GetFloat(PrefKeys::SettingsEffectsVolume), 0.5f);
    EXPECT_EQ(store->GetInt(PrefKeys::SettingsFullscreen), 1);
    EXPECT_EQ(store->GetInt(PrefKeys::SettingsPauseOnFocusLoss), 0);

    Log::Capture log;
    Start();
    EXPECT_EQ(settings->MusicVolume(), 0.25f);
    EXPECT_EQ(settings->EffectsVolume(), 0.5f);
    EXPECT_TRUE(settings->Fullscreen());
    EXPECT_FALSE(settings->PauseOnFocusLoss());
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.25f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 0.5f);
    EXPECT_EQ(fullscreenAsked, std::vector<bool>{true});
    EXPECT_TRUE(PlayerSettings::Saved(false).fullscreen); // what the window opens as
    EXPECT_TRUE(log.Lines(Log::Channel::Error).empty());

    // Back to a window; a volume beyond the slider is its end, one that is not a number is refused.
    settings->SetFullscreen(false);
    EXPECT_EQ(fullscreenAsked, (std::vector<bool>{true, false}));
    settings->SetMusicVolume(4);
    EXPECT_EQ(settings->MusicVolume(), 1.f);
    settings->SetEffectsVolume(NAN);
    EXPECT_EQ(settings->EffectsVolume(), 0.5f);
    EXPECT_EQ(log.Count(Log::Channel::Error, "is not a volume; nothing changes"), 1);
}

TEST_F(PlayerSettingsTest, BadSavedValuesAreReplacedWithOneLineEach) {
    struct Case {
        const char* key;
        PreferenceStore::Value saved;
        const char* logged;
    };
    const Case cases[] = {
        {PrefKeys::SettingsMusicVolume, -0.5f, "\"Settings.MusicVolume\" -0.5 is outside 0 to 1; using 0"},
        {PrefKeys::SettingsEffectsVolume, std::string("loud"),
         "\"Settings.EffectsVolume\" is not a volume; using 1"},
        {PrefKeys::SettingsFullscreen, 7, "\"Settings.Fullscreen\" 7 is not 0 or 1; using 1"},
        {PrefKeys::SettingsPauseOnFocusLoss, std::string("yes"),
         "\"Settings.PauseOnFocusLoss\" is not 0 or 1; using 1"},
    };
    for (const Case& c : cases) {
        if (auto* f = std::get_if<float>(&c.saved)) store->SetFloat(c.key, *f);
        if (auto* i = std::get_if<int32_t>(&c.saved)) store->SetInt(c.key, *i);
        if (auto* s = std::get_if<std::string>(&c.saved)) store->SetString(c.key, *s);
    }
    Log::Capture log;
    Start();
    for (const Case& c : cases)
        EXPECT_EQ(log.Count(Log::Channel::Error, c.logged), 1) << c.key;
    EXPECT_EQ(log.Lines(Log::Channel::Error).size(), std::size(cases));
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Music), 0.f);
    EXPECT_EQ(AudioListener::GroupVolume(AudioGroup::Effects), 1.f);
    EXPECT_TRUE(settings->Fullscreen());
    EXPECT_TRUE(settings->PauseOnFocusLoss());
    // Nothing saved is thrown away by reading it.
    EXPECT_EQ(store->GetString(PrefKeys::SettingsEffectsVolume), "loud");

    // The other ends: above 1 and below 0.
    store->SetFloat(PrefKeys::SettingsMusicVolume, 2.5f);
    store->SetInt(PrefKeys::SettingsFullscreen, -3);
    PlayerSettings::Values v = PlayerSettings::Saved(false);
    EXPECT_EQ(v.musicVolume, 1.f);
    EXPECT_FALSE(v.fullscreen);
}

TEST_F(PlayerSettingsTest, LosingTheFocusHoldsTimeAndSoundUntilItReturns) {
    Start();
    Frame();
    Focus(false);
    EXPECT_TRUE(settings->HeldForFocus());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(AudioListener::IsSuspended());
    Time::SetTimeScale(1); // a scene waking in the background starts time again ...
    Frame();
    EXPECT_EQ(Time::TimeScale(), 0.f); // ... but the game stays held
    Focus(true);
    EXPECT_FALSE(settings->HeldForFocus());
    EXPECT_EQ(Time::TimeScale(), 1.f);
    EXPECT_FALSE(AudioListener::IsSuspended());

    // A ride the player paused stays paused when the focus comes back.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Focus(false);
    Focus(true);
    EXPECT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(AudioListener::IsPaused());
    EXPECT_FALSE(AudioListener::IsSuspended());

    // Switched off, the background changes nothing; switching off while held lets go.
    Time::SetTimeScale(0.5f);
    Focus(false);
    ASSERT_TRUE(settings->HeldForFocus());
    settings->SetPauseOnFocusLoss(false);
    EXPECT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(AudioListener::IsSuspended());
    Frame();
    EXPECT_FALSE(settings->HeldForFocus());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

} // namespace
