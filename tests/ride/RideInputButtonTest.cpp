/*
 * Presses on-screen ride buttons with injected touches and reads the result from the engine's
 * RideInput. Each button carries a RideInputButton with its control, so a touch at its centre
 * shows up as throttle or steering after the next frame. Lifting the finger, hiding the button or
 * changing the scene must bring the value back to 0.
 */
#include "platform/ui/UiFixture.h"

#include "platform/input/RideInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ride/RideInputButton.h"

namespace {

// A canvas of on-screen ride buttons, the ride input in on-screen mode.
struct RideButtons : UiFixture {
    GameObject* canvas = MakeCanvas();
    RideInput& ride = engine.System<RideInput>();

    RideButtons() { ride.SetControllerType(RideInput::OnScreenButtons); }

    // A 200 × 80 button with an image and a label standing for `control`; its centre `offset`
    // from the screen's.
    Button* MakeButton(const std::string& name, RideInput::Control control,
                       const Vector2& offset = Vector2(0.f)) {
        GameObject* o = MakeElement(canvas, name, {200, 80}, offset);
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label", &o->transform);
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = name;
        o->AddComponent<RideInputButton>()->control = control;
        return b;
    }
    Vector2 Center(Component* c) { return c->GetComponent<RectTransform>()->ScreenCenter(); }
};

TEST_F(RideButtons, FingersHoldOnScreenRideButtonsAtOnce) {
    Button* gas = MakeButton("Gas", RideInput::Control::Throttle, {400, -200});
    Button* left = MakeButton("Left", RideInput::Control::Left, {-400, -200});
    // No frame has run yet, so this must be off as soon as the button is built.
    EXPECT_FALSE(gas->navigable);

    // The two touches need different ids so that one can end while the other stays down.
    input.InjectTouch(11, Center(gas), TouchPhase::Began);
    input.InjectTouch(12, Center(left), TouchPhase::Began);
    Frame();
    EXPECT_EQ(ride.Throttle(), 1.f);
    EXPECT_EQ(ride.Steer(), -1.f);
    input.InjectTouch(12, Center(left), TouchPhase::Ended);
    Frame();
    EXPECT_EQ(ride.Steer(), 0.f);
    EXPECT_EQ(ride.Throttle(), 1.f);
    gas->gameObject->SetActive(false);
    // Read without a frame in between, so the release has to happen within SetActive.
    EXPECT_EQ(ride.Throttle(), 0.f) << "hiding the button lets go";
}

TEST_F(RideButtons, AButtonThatSurvivesASceneChangeIsLetGo) {
    Button* gas = MakeButton("Gas", RideInput::Control::Throttle);
    engine.DontDestroyOnLoad(canvas);
    engine.RegisterScene("Garage", [] {});
    input.InjectTouch(3, Center(gas), TouchPhase::Began);
    Frame();
    ASSERT_EQ(ride.Throttle(), 1.f);
    engine.LoadSceneNow("Garage");
    // No frame is stepped after the load, so the release has to come with the scene change itself.
    EXPECT_FALSE(gas->IsPressed());
    EXPECT_EQ(ride.Throttle(), 0.f);
}

} // namespace
