// The script steps that act through the interface and the keyboard, on a headless game.

#include "app/Presentation.h"
#include "platform/automation/ScriptRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Runs short scripts against an engine inside the test process and judges them by counters: a
// button listener counts clicks, and a component counts key presses and held frames in its Update.
// The fixture sets up the presentation first, then the runner and its steps, then the objects the
// scripts refer to. Run loads a text and alternates between advancing the script and stepping the
// engine, so input from a step reaches the objects in the frame that follows.
struct KeyWatcher : Component {
    PR_COMPONENT(KeyWatcher, Component)
public:
    // The first counts presses, one for each time Space goes down however long it stays down; the
    // second grows on every frame in which Up is held.
    int downs = 0, heldFrames = 0;
    void Update() override {
        if (Input::Get().GetKeyDown(Key::Space)) ++downs;
        if (Input::Get().GetKey(Key::Up)) ++heldFrames;
    }
};
PR_DESCRIBE(KeyWatcher) {}

struct Steps : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    std::ostringstream out;
    // Built from the engine, the preferences and the output stream, so it is declared after them
    // and destroyed before them.
    std::unique_ptr<ScriptRunner> runner;
    int clicks = 0;
    KeyWatcher* watcher = nullptr;

    Steps() {
        SetUpPresentation(engine, PresentationOptions{});
        runner = std::make_unique<ScriptRunner>(engine, *prefs, out);
        // Has to come before any text is loaded, since loading already checks the arguments of
        // these steps.
        RegisterPresentationSteps(*runner);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* button = GameObject::Create("Play", &canvas->transform);
        button->AddComponent<RectTransform>()->SetAnchored({0.5f, 0.5f}, {200, 80});
        button->AddComponent<Image>();
        button->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
        watcher = GameObject::Create("Watcher")->AddComponent<KeyWatcher>();
    }
    ScriptRunner::Status Run(const std::string& text) {
        if (!runner->LoadText(text, "steps")) return runner->GetStatus();
        // The limit is 1000 frames, about 16.7 s of game time. A script that never finishes comes
        // back as still running and fails the comparison instead of hanging the test.
        for (int i = 0; i < 1000; ++i) {
            // The script moves before the engine does, and no frame follows the advance that ends
            // it. Scripts therefore finish with a frames step when their last input must still be
            // seen.
            auto s = runner->Advance();
            if (s != ScriptRunner::Status::Running) return s;
            engine.Step(1.f / 60);
        }
        return runner->GetStatus();
    }
};

TEST_F(Steps, ClickPressesAButtonByPath) {
    EXPECT_EQ(Run("click Canvas/Play\nframes 1\n"), ScriptRunner::Status::Done) << runner->Error();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Run("click Canvas/Nothing\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->Error().find("no object at 'Canvas/Nothing'"), std::string::npos);
    // The object still exists but is inactive, and a click on it must fail without reaching the
    // listener.
    GameObject::Find("Canvas/Play")->SetActive(false);
    EXPECT_EQ(Run("click Canvas/Play\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Steps, KeysTapAndHold) {
    EXPECT_EQ(Run("key tap Space\nframes 3\nhold Up 0.5\nframes 2\n"), ScriptRunner::Status::Done)
        << runner->Error();
    EXPECT_EQ(watcher->downs, 1);
    // Half a second at 60 steps a second is 30 frames; the margin of 2 allows for the frames at
    // either end.
    EXPECT_NEAR(watcher->heldFrames, 30, 2);
    EXPECT_EQ(Run("key down Space\nframes 2\nkey up Space\nframes 2\n"), ScriptRunner::Status::Done);
    // One press from the tap and one from this key down, although Space stays down for several
    // frames.
    EXPECT_EQ(watcher->downs, 2);
    EXPECT_EQ(Run("key press Space\n"), ScriptRunner::Status::Failed);
    EXPECT_EQ(Run("key tap Banana\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->Error().find("no key named 'Banana'"), std::string::npos);
}

TEST_F(Steps, BadKeysAndHoldsAreRefusedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // The nan case stands apart from the negative one because a comparison with zero does not
    // catch it: nan < 0 is false.
    for (Case c :
         {Case{"key press Space", "key down, key up or key tap"},
          Case{"key tap Banana", "no key named 'Banana'"}, Case{"hold Banana 1", "no key named 'Banana'"},
          Case{"hold Up soon", "seconds must be a number"}, Case{"hold Up -1", "seconds must be a number"},
          Case{"hold Up nan", "seconds must be a number"}, Case{"screenshot \"\"", "needs a file name"}}) {
        EXPECT_FALSE(runner->LoadText(std::string("set-pref Before int 1\n") + c.line + "\n", "steps"))
            << c.line;
        EXPECT_NE(runner->Error().find("steps:2:"), std::string::npos) << runner->Error();
        EXPECT_NE(runner->Error().find(c.reason), std::string::npos) << runner->Error();
        EXPECT_FALSE(prefs->HasKey("Before")) << c.line << ": nothing runs when a line is bad";
    }
}

TEST_F(Steps, ScreenshotHeadlessSaysThereIsNoPicture) {
    EXPECT_EQ(Run("screenshot /tmp/never.png\n"), ScriptRunner::Status::Failed);
    EXPECT_NE(runner->Error().find("headless"), std::string::npos);
}

} // namespace
