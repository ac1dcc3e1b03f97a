// The intro: which shot is on screen when, the soundtrack's change and the menu's load.

#include "core/CoreFixture.h"
#include "core/CutSceneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"

namespace {

// Stands in for the ride's wheel rotator, which the intro knows by name only.
class WheelRotator : public Component {
    PR_COMPONENT(WheelRotator, Component)
};
PR_DESCRIBE(WheelRotator) {}

// The intro scene with a store and an engine of its own. Members are destroyed in reverse order:
// the engine goes first, then the scope that makes the store current, then the store.
struct Intro {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    PreferenceStore::CurrentScope current{*store};
    Engine engine;
    Ref<CutSceneController> intro;
    Ref<GameObject> shots[3];
    Ref<GameObject> secondTrack;

    // Loading runs Build() from the constructor's body, when the references it fills already
    // exist. Without the menu, the scene name "MainMenu" stays unregistered.
    explicit Intro(bool withMenu = true) {
        engine.RegisterScene("Intro", [this] { Build(); });
        if (withMenu) engine.RegisterScene("MainMenu", [] { GameObject::Create("Menu"); });
        engine.LoadSceneNow("Intro");
    }
    void Build() {
        GameObject* root = GameObject::Create("Intro");
        CutSceneController* c = root->AddComponent<CutSceneController>();
        for (int i = 0; i < 3; ++i)
            shots[i] = GameObject::Create("Shot" + std::to_string(i + 1), &root->transform);
        shots[0]->AddComponent<AudioSource>();
        // Starts switched off, so that the test can see the intro switch it on.
        shots[0]->AddComponent<WheelRotator>()->SetEnabled(false);
        shots[2]->SetActive(false);
        secondTrack = GameObject::Create("Soundtrack2", &root->transform);
        secondTrack->SetActive(false);
        c->CutScene1 = shots[0];
        c->CutScene2 = shots[1];
        c->CutScene3 = shots[2];
        c->audioSource2 = secondTrack;
        intro = c;
    }
    // Runs whole frames of 0.1 s until `seconds` of the intro have gone by.
    void RunTo(double seconds) {
        // The small tolerance keeps a rounding error in the summed frame times from costing an
        // extra frame.
        while (engine.time.time + 1e-6 < seconds)
            engine.Step(0.1f);
    }
};

TEST(IntroTest, ShotsSoundtrackAndMenuComeAtTheirSeconds) {
    Intro t;
    t.engine.Step(0.1f);
    EXPECT_EQ(t.intro->Shot(), 1);
    EXPECT_TRUE(t.shots[0]->GetComponent<AudioSource>()->IsEnabled());
    struct Moment {
        double at;
        int shot;
        bool secondTrack;
    };
    // The moments lie 0.1 s to either side of each change: the soundtrack at 9 s, the second shot
    // at 17 s and the third at 25 s. The last one is just before the menu is requested at 29 s.
    for (Moment m :
         {Moment{8.9, 1, false}, Moment{9.1, 1, true}, Moment{16.9, 1, true}, Moment{17.1, 2, true},
          Moment{24.9, 2, true}, Moment{25.1, 3, true}, Moment{28.9, 3, true}}) {
        t.RunTo(m.at);
        SCOPED_TRACE(m.at);
        EXPECT_EQ(t.intro->Shot(), m.shot);
        EXPECT_EQ(t.secondTrack->ActiveSelf(), m.secondTrack);
        // The first shot's own sound stops when the second track starts, and the wheels begin to
        // turn at the same moment.
        EXPECT_EQ(t.shots[0]->GetComponent<AudioSource>()->IsEnabled(), !m.secondTrack);
        EXPECT_EQ(t.shots[0]->GetComponentByTypeName("WheelRotator")->IsEnabled(), m.secondTrack);
        EXPECT_EQ(t.engine.ActiveScene().name, "Intro");
        EXPECT_EQ(t.intro->async, nullptr) << "the menu is not asked for before 29 s";
    }
    t.RunTo(29.05);
    ASSERT_NE(t.intro->async, nullptr);
    EXPECT_TRUE(t.intro->async->AllowSceneActivation());
    // The load takes some frames to complete; it gets at most 30, which is 3 s, and the loop ends
    // as soon as the scene changes.
    for (int frame = 0; frame < 30 && t.engine.ActiveScene().name == "Intro"; ++frame)
        t.engine.Step(0.1f);
    EXPECT_EQ(t.engine.ActiveScene().name, "MainMenu") << "it replaces the intro once loaded";
}

TEST(IntroTest, AMissingMenuIsLoggedAndTheIntroStays) {
    Log::Capture log;
    Intro t(false);
    // About two seconds past the request, so a load tried again on every frame would log more than
    // the one error expected.
    t.RunTo(31);
    EXPECT_EQ(t.engine.ActiveScene().name, "Intro");
    EXPECT_EQ(t.intro->Shot(), 3);
    EXPECT_EQ(log.Count(Log::Channel::Error, "MainMenu"), 1);
}

} // namespace
