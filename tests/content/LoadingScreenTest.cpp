// The game's scenes in their build order, from launch to the garage, through the loading screen
// into a ride and back; and the loading screen as the garage places it.

#include "content/garage/LoadingScreen.h"
#include "content/Content.h"
#include "core/Data_Container.h"
#include "core/SceneLoader.h"
#include "core/SoundManager.h"
#include "core/StartScreen.h"
#include "garage/KQ_MainMenuHandler.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "ride/KQ_GamePlayHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float Dt = 1.f / 60;

struct SceneListFixture : ::testing::Test {
    std::unique_ptr<PreferenceStore> store = PreferenceStore::OpenInMemory();
    Engine engine;
    Input* input = nullptr;

    SceneListFixture() {
        PreferenceStore::SetCurrent(store.get());
        engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        input = engine.FindSystem<Input>();
        Content::Register(engine);
    }
    ~SceneListFixture() override { PreferenceStore::SetCurrent(nullptr); }

    std::string Active() const { return engine.ActiveScene().name; }
    // Frames until the scene changes or `seconds` have gone; the seconds run.
    float StepUntilSwitch(float seconds) {
        std::string start = Active();
        int frames = 0;
        while (Active() == start && frames * Dt < seconds) {
            engine.Step(Dt);
            ++frames;
        }
        return frames * Dt;
    }
    // The garage's loading screen.
    SceneLoader* PlaceLoadingScreen() {
        KQ_MainMenuHandler* garage = KQ_MainMenuHandler::Instance();
        GameObject* screen = garage ? garage->loadingScreen.Get() : nullptr;
        return screen ? screen->GetComponent<SceneLoader>() : nullptr;
    }
    // What the garage's launch does: the ride's name handed over, the screen shown.
    static void Launch(SceneLoader* loader, const std::string& ride) {
        loader->gameObject->SendMessage("SetSceneName", ride);
        loader->gameObject->SetActive(true);
    }
};

TEST_F(SceneListFixture, FromLaunchThroughTheGarageIntoARideAndBack) {
    std::vector<std::string> order;
    for (int i = 0; i < engine.SceneCount(); ++i)
        order.push_back(engine.SceneNameAt(i));
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "Garage", "island", "city", "desert", "Intro",
                                               "MainMenu", "Level1"}));

    engine.LoadSceneNow(engine.SceneNameAt(0));
    EXPECT_TRUE(engine.FindObjectOfType<StartScreen>());
    // A fresh start asks for ad consent first and holds the garage until it is answered.
    StepUntilSwitch(0.5f);
    ASSERT_EQ(Active(), "Start");
    Button* yes = nullptr;
    for (Button* button : engine.FindObjectsOfType<Button>())
        if (button->gameObject->GetName() == "YesButton") yes = button;
    ASSERT_TRUE(yes);
    yes->Press();
    StepUntilSwitch(1);
    ASSERT_EQ(Active(), "Garage");
    // The run's services came along.
    EXPECT_EQ(engine.FindObjectsOfType<Data_Container>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);

    SceneLoader* loader = PlaceLoadingScreen();
    ASSERT_TRUE(loader);
    Launch(loader, "desert");
    float shown = StepUntilSwitch(8);
    EXPECT_EQ(Active(), "desert");
    EXPECT_GE(shown, 5.f);
    EXPECT_LE(shown, 5.f + 3 * Dt);

    auto* ride = engine.FindObjectOfType<KQ_GamePlayHandler>();
    ASSERT_TRUE(ride);
    ride->MainMenu();
    engine.Step(Dt);
    EXPECT_EQ(Active(), "Garage");
    engine.Step(Dt); // the garage's own copies of the services step aside
    EXPECT_EQ(engine.FindObjectsOfType<Data_Container>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<SoundManager>().size(), 1u);
}

TEST_F(SceneListFixture, TheLoadingScreenWaitsHiddenAndItsContinueButtonTakesTheFocus) {
    // As in the game: the arrows steer until a menu asks for them.
    UiSystem::Get().navigationEnabled = false;
    engine.LoadSceneNow("Garage");
    SceneLoader* loader = PlaceLoadingScreen();
    ASSERT_TRUE(loader);
    GameObject* screen = loader->gameObject;
    EXPECT_EQ(screen->GetName(), "LoadingScreen");
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(loader->executeInStart);
    EXPECT_TRUE(loader->autoLoadNextSceneOnComplete);
    ASSERT_TRUE(loader->loadingBar_I && loader->loadingValue_T && loader->continueButton);
    // The bar only shows; the player cannot drag it or land the focus on it.
    EXPECT_FALSE(loader->loadingBar_I->interactable);
    EXPECT_FALSE(loader->loadingBar_I->navigable);
    EXPECT_FALSE(loader->continueButton->ActiveSelf());

    // Set to wait for the player: Enter on the focused button goes on, as a tap does; the
    // ride gets the arrows back for steering.
    loader->autoLoadNextSceneOnComplete = false;
    Launch(loader, "city");
    StepUntilSwitch(5.5f);
    ASSERT_EQ(Active(), "Garage");
    EXPECT_EQ(loader->loadingValue_T->GetText(), "99%");
    EXPECT_FLOAT_EQ(loader->loadingBar_I->Value(), 1.f);
    GameObject* tap = loader->continueButton.Get();
    ASSERT_TRUE(tap->ActiveInHierarchy());
    EXPECT_EQ(UiSystem::Get().Focused(), tap->GetComponent<Button>());
    EXPECT_TRUE(UiSystem::Get().navigationEnabled);
    input->TapKey(Key::Return);
    StepUntilSwitch(0.1f);
    EXPECT_EQ(Active(), "city");
    EXPECT_FALSE(UiSystem::Get().navigationEnabled);
}

} // namespace
