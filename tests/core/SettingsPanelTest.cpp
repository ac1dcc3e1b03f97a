// The graphics and controls panel, and the music switch.

#include "core/CoreFixture.h"
#include "core/KQ_GraphicsLevel.h"
#include "core/PrefKeys.h"
#include "core/SettingsLoader.h"
#include "core/SoundKit.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <optional>

namespace {

// Builds both uses of KQ_GraphicsLevel: a whole panel with images, text and slider, and a single
// quality button that carries its own level. The sound manager is made with the fixture, before
// either of them, so the clicks made while a panel is being built are counted too.
struct Panel : CoreFixture {
    SoundManager* sounds = MakeSoundManager(engine);
    // The marks of the panel made last, in controller order. MakePanel refills the list, so
    // Marked() says nothing about earlier panels.
    std::vector<GameObject*> marks;

    // A panel instance with three controller images (each with its selection mark first), a
    // stepper text and a slider, created in one go the way a scene creates it.
    KQ_GraphicsLevel* MakePanel() {
        // The component is added before its images, text and slider exist, so they have to be
        // assigned before EndBatch. The tests read the applied settings right after this method
        // returns, without stepping a frame.
        engine.BeginBatch();
        GameObject* root = GameObject::Create("Settings");
        auto* panel = root->AddComponent<KQ_GraphicsLevel>();
        marks.clear();
        for (int i = 0; i < 3; ++i) {
            GameObject* image = GameObject::Create("Controller" + std::to_string(i), &root->transform);
            marks.push_back(GameObject::Create("Selected", &image->transform));
            GameObject::Create("Label", &image->transform);
            panel->controllerImages.push_back(image->AddComponent<Image>());
        }
        panel->Quality_Text = GameObject::Create("QualityText", &root->transform)->AddComponent<Text>();
        panel->soundSlider = GameObject::Create("Volume", &root->transform)->AddComponent<Slider>();
        engine.EndBatch();
        return panel;
    }
    KQ_GraphicsLevel* MakeQualityButton(KQ_GraphicsLevel::graphicsLevel level) {
        engine.BeginBatch();
        GameObject* o = GameObject::Create("Quality" + std::to_string(static_cast<int>(level)));
        o->AddComponent<Image>();
        o->AddComponent<Button>();
        auto* b = o->AddComponent<KQ_GraphicsLevel>();
        b->_graphicsLevel = level;
        b->defButtonColor = Vector4(0.3f, 0.3f, 0.4f, 1);
        engine.EndBatch();
        return b;
    }
    std::vector<bool> Marked() const {
        std::vector<bool> out;
        for (GameObject* m : marks)
            out.push_back(m->ActiveSelf());
        return out;
    }
};

TEST_F(Panel, FreshInstallSavesMediumAndKeyboardAppliesThemAndClicksTwice) {
    // Starts from level 2, so the level 1 read below has to come from the panel and not from what
    // was already in use.
    QualitySettings::SetQualityLevel(2);
    MakePanel();
    // The fallback of -1 tells a key that was never written from a saved 0, which matters most for
    // the controller, where 0 is the expected value.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel, -1), 1);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::ControllerType, -1), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Marked(), (std::vector<bool>{true, false, false}));
    // Building the panel clicks twice, as many clicks as one SetControllerType and one
    // SetQualityLevel call make together.
    EXPECT_EQ(Clicks(sounds), 2);
}

TEST_F(Panel, EachNewPanelAppliesTheSavedChoices) {
    struct Case {
        int savedQuality, savedController;
        int quality; // applied and saved
        std::vector<bool> marked;
        bool complaint;
    };
    const Case cases[] = {
        {0, 2, 0, {false, false, true}, false},
        {2, 1, 2, {false, true, false}, false},
        // Damaged values: the nearest level is used and saved; an unknown scheme marks nothing.
        {7, 5, 2, {false, false, false}, true},
        {-3, 0, 0, {true, false, false}, true},
    };
    for (const Case& c : cases) {
        // Both keys are written before MakePanel because the panel reads them while it is being
        // created.
        Prefs().SetInt(PrefKeys::QualityLevel, c.savedQuality);
        Prefs().SetInt(PrefKeys::ControllerType, c.savedController);
        Log::Capture log;
        MakePanel();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.quality) << c.savedQuality;
        EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), c.quality) << c.savedQuality;
        // Unlike the quality level, the controller value is not corrected: a saved 5 stays 5 and
        // leaves all three marks off, while a quality of 7 becomes 2 and -3 becomes 0.
        EXPECT_EQ(Prefs().GetInt(PrefKeys::ControllerType), c.savedController);
        EXPECT_EQ(Marked(), c.marked) << c.savedController;
        EXPECT_EQ(log.Count(Log::Channel::Error, "saved QualityLevel"), c.complaint ? 1 : 0)
            << c.savedQuality;
    }
}

TEST_F(Panel, ControllerChoiceMovesTheMarkSavesAndClicks) {
    KQ_GraphicsLevel* panel = MakePanel();
    // Counted after MakePanel, since building the panel clicks as well.
    int clicks = Clicks(sounds);
    panel->SetControllerType(2);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::ControllerType), 2);
    EXPECT_EQ(Marked(), (std::vector<bool>{false, false, true}));
    panel->SetQualityLevel(0);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Clicks(sounds), clicks + 2);
}

TEST_F(Panel, StepperWalksTheLevelsAndRunsPastTheEndsWithoutEffect) {
    KQ_GraphicsLevel* panel = MakePanel();
    int clicks = Clicks(sounds);
    // num is the argument of the press and counter is the value Counter must hold after it.
    struct Step {
        int num, counter;
        const char* text; // the level applied and shown; none when the press applies nothing
    };
    // Counter is one above the level it stands for: 1 is Low (level 0), 2 Medium, 3 High. 0 and 4
    // lie just outside and apply nothing. From 3 a press of 0 gives 4 without effect, and the next
    // press of 1 comes back to 3 and applies High again.
    const Step steps[] = {
        {0, 1, "Low"},    {0, 2, "Medium"}, {0, 3, "High"},  {0, 4, nullptr}, // beyond High
        {1, 3, "High"},                                      // back again: High applied again
        {1, 2, "Medium"}, {1, 1, "Low"},    {7, 0, nullptr}, // any number other than 0 steps down; below Low
        {0, 1, "Low"},
    };
    // The table assumes a start one below Low, whatever Counter held after the panel was built.
    panel->Counter = 0;
    for (const Step& s : steps) {
        Prefs().SetInt(PrefKeys::QualityLevel, 9); // only a press that applies a level writes it
        // Serves like the 9 above: the dash stays unless the press shows a level.
        panel->Quality_Text->SetText("-");
        // The level in use before the press, which a press without effect must leave alone.
        int before = QualitySettings::GetQualityLevel();
        Log::Capture log;
        panel->Quality(s.num);
        EXPECT_EQ(panel->Counter, s.counter);
        // For counters 1 to 3 this is level 0 to 2. For 0 and 4 it would be -1 and 3, so the
        // checks below compare with the 9 and with before instead.
        int level = s.counter - 1;
        EXPECT_EQ(panel->Quality_Text->GetText(), s.text ? s.text : "-") << "counter " << s.counter;
        EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), s.text ? level : 9) << "counter " << s.counter;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), s.text ? level : before) << "counter " << s.counter;
        // The text must match the logged line exactly, spaces included. Its number is Counter
        // after the press, and it is logged even when no level is applied.
        EXPECT_TRUE(
            log.Contains(Log::Channel::Plain, "    if (Counter == 1) f  : :  " + std::to_string(s.counter)));
    }
    EXPECT_EQ(Clicks(sounds), clicks) << "the stepper is silent";
}

TEST_F(Panel, OnlyTheButtonOfTheLevelInUseIsHighlighted) {
    KQ_GraphicsLevel* low = MakeQualityButton(KQ_GraphicsLevel::graphicsLevel::Low);
    KQ_GraphicsLevel* medium = MakeQualityButton(KQ_GraphicsLevel::graphicsLevel::Medium);
    KQ_GraphicsLevel* high = MakeQualityButton(KQ_GraphicsLevel::graphicsLevel::High);
    auto colour = [](KQ_GraphicsLevel* b) { return b->GetComponent<Image>()->color; };
    engine.Step(0.01f); // the saved Medium (a fresh install) is in use
    EXPECT_EQ(colour(medium), KQ_GraphicsLevel::HighlightColor);
    EXPECT_EQ(colour(low), low->defButtonColor);
    EXPECT_EQ(colour(high), high->defButtonColor);

    // A quality button's own click applies its level, saves nothing and is silent.
    int clicks = Clicks(sounds);
    high->OnClick();
    engine.Step(0.01f);
    EXPECT_EQ(colour(high), KQ_GraphicsLevel::HighlightColor);
    EXPECT_EQ(colour(medium), medium->defButtonColor);
    // Still the Medium from the fresh install although High is now in use, so the saved level and
    // the applied one differ here.
    EXPECT_EQ(Prefs().GetInt(PrefKeys::QualityLevel), 1);
    EXPECT_EQ(Clicks(sounds), clicks);
}

TEST_F(Panel, VolumeSliderSetsTheMasterVolumeAndCloseHidesThePanel) {
    KQ_GraphicsLevel* panel = MakePanel();
    int clicks = Clicks(sounds);
    // Set without a notification, so that the explicit SetSound call below is what carries the 0.4
    // to the listener and the saved data.
    panel->soundSlider->SetValueWithoutNotify(0.4f);
    panel->SetSound();
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat(PrefKeys::Sound), 0.4f);
    panel->Close();
    EXPECT_FALSE(panel->gameObject->ActiveSelf());
    // One click for SetSound and one for Close.
    EXPECT_EQ(Clicks(sounds), clicks + 2);
}

// Records "Music" as LateUpdate sees it, to show when in the frame the switch is saved.
struct MusicProbe : Component {
    PR_COMPONENT(MusicProbe, Component)
public:
    // Empty until the first LateUpdate; -1 would mean that the key is missing.
    std::optional<int> seen;
    void LateUpdate() override { seen = PreferenceStore::Current().GetInt(PrefKeys::Music, -1); }
};
PR_DESCRIBE(MusicProbe) {}

// A scene with a main camera, a music source and its toggle, and the settings loader.
struct MusicSwitch : CoreFixture {
    // Filled in by the scene's builder and replaced at each Build(), so a pointer kept from an
    // earlier build must not be used after the next one.
    Camera* camera = nullptr;
    AudioSource* music = nullptr;
    Toggle* toggle = nullptr;

    MusicSwitch() {
        Screen::SetSize(800, 600); // not 16:9 by itself
        engine.RegisterScene("Settings", [this] {
            GameObject* cam = GameObject::Create("Main Camera");
            cam->tag = "MainCamera";
            camera = cam->AddComponent<Camera>();
            music = GameObject::Create("Music")->AddComponent<AudioSource>();
            // Off, so that whether the music plays is decided by the loader and not by the source
            // itself.
            music->playOnAwake = false;
            music->clip = Tone("tune", 30);
            toggle = GameObject::Create("MusicToggle")->AddComponent<Toggle>();
            auto* loader = GameObject::Create("Settings")->AddComponent<SettingsLoader>();
            loader->musicSource = music;
            loader->musicToggle = toggle;
            // Bound by name, so the SetIsOn calls in the tests reach the loader the way a player's
            // tap would.
            toggle->BindOperation(loader, "toggleMusic");
        });
    }
    // The screen size is static and outlives the fixture, so it is put back for the tests that
    // follow.
    ~MusicSwitch() override { Screen::SetSize(1280, 720); }
    // Saved values must be written before this call, because the loader takes them up while the
    // scene is loaded and stepped.
    void Build() {
        engine.LoadSceneNow("Settings");
        engine.Step(0.1f);
    }
};

TEST_F(MusicSwitch, TheSavedChoiceSetsTheToggleTheMusicAndItsVolume) {
    struct Case {
        std::optional<int> music;
        std::optional<float> volume;
        bool on;
        float shownVolume;
    };
    // A saved 3 means on; 1 and a missing key both mean off. The volume is applied even while the
    // music is off, as the 0.5 of the last case shows, and a missing volume gives 0.
    for (const Case& c : {Case{{}, {}, false, 0.f}, Case{3, 0.7f, true, 0.7f}, Case{1, 0.5f, false, 0.5f}}) {
        if (c.music) Prefs().SetInt(PrefKeys::Music, *c.music);
        if (c.volume) Prefs().SetFloat(PrefKeys::MusicVolume, *c.volume);
        Build();
        EXPECT_EQ(toggle->IsOn(), c.on);
        EXPECT_EQ(music->IsPlaying(), c.on);
        EXPECT_FLOAT_EQ(music->volume, c.shownVolume);
        // 800 by 600 is 4:3, so a ratio of 16:9 shows that it was set on the camera and not taken
        // from the screen.
        EXPECT_FLOAT_EQ(camera->Aspect(), 16.f / 9.f);
        // Keeps one round's values from reaching the next, where an empty optional means that
        // nothing is saved.
        Prefs().DeleteAll();
    }
}

TEST_F(MusicSwitch, ToggleSavesAtTheEndOfTheFrameAndResumesWhereItPaused) {
    Prefs().SetInt(PrefKeys::Music, 3);
    Build();
    ASSERT_TRUE(music->IsPlaying());
    auto* probe = GameObject::Create("Probe")->AddComponent<MusicProbe>();
    // Moves playback well past the start, so that resuming can be told from starting again.
    engine.Step(0.5f);

    toggle->SetIsOn(false);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Music), 3) << "not saved at once";
    engine.Step(0.5f);
    // The probe's LateUpdate ran within the step above and still saw 3, while the check after the
    // step finds 0. The save therefore falls between the two.
    EXPECT_EQ(probe->seen, 3) << "not saved before the end of the frame";
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Music), 0);
    EXPECT_TRUE(music->IsPaused());
    float pausedAt = music->PlaybackTime();
    EXPECT_GT(pausedAt, 0.5f);
    engine.Step(0.5f);
    EXPECT_EQ(music->PlaybackTime(), pausedAt);

    // Two changes in one frame: one check, with the last state.
    toggle->SetIsOn(true);
    toggle->SetIsOn(false);
    toggle->SetIsOn(true);
    engine.Step(0.1f);
    EXPECT_EQ(Prefs().GetInt(PrefKeys::Music), 3);
    EXPECT_TRUE(music->IsPlaying());
    // Starting again would leave the position near 0.1 s, below pausedAt, which is over 0.5 s.
    // Resuming adds at most the 0.1 s frame just run, within the 0.2 s allowed below.
    EXPECT_GE(music->PlaybackTime(), pausedAt) << "resumed, not started again";
    EXPECT_LT(music->PlaybackTime(), pausedAt + 0.2f);
}

} // namespace
