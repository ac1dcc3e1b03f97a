// The checkpoint flavour's menu as the game builds it: the keys and the gamepad walk its screens
// with the focused button framed, and the bike behind it rides by itself down an endless road.

#include "checkpoint/EnvGenerate.h"
#include "content/Content.h"
#include "core/PrefKeys.h"
#include "menu/TemplateSelection.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/FocusOutline.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct MainMenuScene : ::testing::Test {
    std::unique_ptr<PreferenceStore> prefs = PreferenceStore::OpenInMemory();
    Engine engine;
    MainMenuScene() {
        PreferenceStore::SetCurrent(prefs.get());
        Content::Register(engine);
    }
    ~MainMenuScene() override { PreferenceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.f / 60);
    }
    void Tap(Key key) {
        Input::Get().TapKey(key);
        Frames(2);
    }
    // An object of the menu's canvas by its path below it ("LevelScreen/Card").
    GameObject* At(const std::string& path) const {
        for (GameObject* root : engine.RootObjects())
            if (root->GetName() == "MenuCanvas")
                if (Transform* t = root->transform.Find(path)) return t->gameObject;
        return nullptr;
    }
    // The path below the menu's canvas of the control with the focus, when its frame shows.
    std::string Framed() const {
        Selectable* focused = UiSystem::Get().Focused();
        if (!focused) return "nothing";
        auto* outline = focused->gameObject->GetComponent<FocusOutline>();
        std::string path = focused->gameObject->GetName();
        for (Transform* t = focused->transform->Parent(); t && t->Parent(); t = t->Parent())
            path = t->gameObject->GetName() + "/" + path;
        return outline && outline->Shown() ? path : path + " (no frame)";
    }
};

TEST_F(MainMenuScene, TheKeysWalkTheScreensWithTheFocusFramed) {
    Log::Capture log;
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    Frames(2);
    EXPECT_EQ(Framed(), "MainPanel/Card/PlayButton");
    Tap(Key::Down);
    EXPECT_EQ(Framed(), "MainPanel/Card/GarageButton");
    Tap(Key::Up);
    Tap(Key::Return);
    EXPECT_TRUE(At("LevelScreen")->ActiveInHierarchy());
    EXPECT_EQ(Framed(), "LevelScreen/Card/Select");
    // Escape goes back a screen, to the button that led on.
    Tap(Key::Escape);
    EXPECT_TRUE(At("MainPanel")->ActiveInHierarchy());
    EXPECT_FALSE(At("LevelScreen")->ActiveInHierarchy());
    EXPECT_EQ(Framed(), "MainPanel/Card/PlayButton");
    Tap(Key::Return);
    Tap(Key::Return);
    EXPECT_TRUE(At("DriveTypeScreen")->ActiveInHierarchy());
    EXPECT_EQ(Framed(), "DriveTypeScreen/Card/Select");
    // A locked entry: the focus goes over to Unlock, which stands where Select stood, and back
    // once it is bought with the first run's coins.
    auto* drive = At("DriveTypeScreen")->GetComponent<TemplateSelection>();
    drive->Next();
    Frames(1);
    EXPECT_EQ(Framed(), "DriveTypeScreen/Card/Unlock");
    Tap(Key::Return);
    EXPECT_EQ(prefs->GetInt(PrefKeys::Coins), 0);
    EXPECT_EQ(Framed(), "DriveTypeScreen/Card/Select");
    Tap(Key::Escape);
    EXPECT_EQ(Framed(), "LevelScreen/Card/Select");
    EXPECT_TRUE(log.Lines(Log::Channel::Error).empty()) << log.PlainText();
}

TEST_F(MainMenuScene, TheBikeBehindTheMenuRidesByItselfDownAnEndlessRoad) {
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    auto* ride = engine.FindObjectOfType<EnvGenerate>();
    ASSERT_NE(ride, nullptr);
    GameObject* bike = ride->gameObject;
    const float start = bike->transform.Position().z;
    Frames(60 * 40);
    const float z = bike->transform.Position().z;
    EXPECT_GT(z - start, 250) << "it rode on by itself";
    EXPECT_LT(z - start, 40 * 12) << "at a pedalling pace";
    EXPECT_NEAR(bike->transform.Position().x, 2.5f, 1e-3) << "straight down its lane";
    // The stretches it left behind went to the front: road all the way from behind it (in the
    // camera's view) to far ahead, with no gap.
    std::vector<float> starts;
    for (GameObject* o : engine.RootObjects())
        if (o->GetName() == "PathPiece") starts.push_back(o->transform.Position().z);
    ASSERT_EQ(starts.size(), 10u);
    std::sort(starts.begin(), starts.end());
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 128, 1e-2) << i;
    EXPECT_LT(starts.front(), z - 100) << "road behind the bike";
    EXPECT_GT(starts.back() + 128, z + 600) << "road ahead of it";
    EXPECT_GT(starts.back(), 1152 + 1) << "some stretch moved on";
}

} // namespace
