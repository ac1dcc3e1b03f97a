/*
 * Checks how the raw state in Input becomes throttle, brake, steer, nitro and pause for the three
 * controller types. A table drives most of it: each row picks a type, prepares keys, axes,
 * on-screen buttons or a pointer position, runs one frame and compares four readings. Input is
 * installed without devices before RideInput is requested, so the readings come from what the test
 * injects. Separate tests cover what one frame cannot show, such as a lifted finger, an unknown
 * type and the one-frame pause.
 */
#include "platform/input/RideInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Control = RideInput::Control;

// Throttle and brake run from 0 to 1. Steer runs from -1 at full left to 1 at full right.
struct Expect {
    float throttle, brake, steer;
    bool nitro;
};

// One row of the table. The type is 0 for keyboard and gamepad, 1 for on-screen buttons and 2 for
// steering by pointer, and setup runs after the type is set and before the single frame.
struct Case {
    const char* what;
    int controllerType;
    std::function<void(Input&, RideInput&)> setup;
    Expect expect;
};

// TEST_P needs a named fixture class to attach the parameters to, and no state is shared between
// rows.
class RideInputCases : public ::testing::TestWithParam<Case> {};

TEST_P(RideInputCases, ReadsTheControlsOfTheControllerType) {
    const Case& c = GetParam();
    // Pointer steering depends on the screen width, so the size is fixed first: at 1280 the centre
    // lies at x = 640.
    Screen::SetSize(1280, 720);
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    Input& input = *engine.FindSystem<Input>();
    RideInput& ride = engine.System<RideInput>();
    ride.SetControllerType(c.controllerType);
    // Must come before the Step, because injected events take effect at the next frame.
    c.setup(input, ride);
    engine.Step(1.f / 60);
    EXPECT_FLOAT_EQ(ride.Throttle(), c.expect.throttle);
    EXPECT_FLOAT_EQ(ride.Brake(), c.expect.brake);
    // Compared with a tolerance because one row expects a computed fraction.
    EXPECT_NEAR(ride.Steer(), c.expect.steer, 1e-4f);
    EXPECT_EQ(ride.Nitro(), c.expect.nitro);
}

// Returns a setup that presses the given keys. They are copied into a vector because the array
// behind an initializer_list is gone by the time the test runs the lambda.
auto Keys(std::initializer_list<Key> keys) {
    return [keys = std::vector<Key>(keys)](Input& in, RideInput&) {
        for (Key k : keys)
            in.InjectKey(k, true);
    };
}
// Does the same for on-screen buttons, which are set on RideInput directly and bypass Input.
auto OnScreen(std::initializer_list<Control> controls) {
    return [controls = std::vector<Control>(controls)](Input&, RideInput& ride) {
        for (Control c : controls)
            ride.SetOnScreen(c, true);
    };
}
// Moves the pointer without pressing it, since position alone steers. The y of 360 is half the
// screen height, and the rows vary x only.
auto Pointer(float x) {
    return [x](Input& in, RideInput&) { in.InjectPointerMove({x, 360}); };
}

// Pointer rows measure the distance from the centre against 320 pixels, half of the half width. At
// 960 that is 320 / 320 = 1, full right. At 0 it is -640 / 320 = -2, clamped to -1. At 800 it is
// 160 / 320 = 0.5, and the dead zone of 0.05 is taken off and the rest stretched back to full
// range: 0.45 / 0.95, about 0.474. Opposite keys add up to 0, and each type ignores the steering
// sources of the others.
INSTANTIATE_TEST_SUITE_P(All, RideInputCases,
                         ::testing::Values(Case{"nothing pressed",
                                                0,
                                                [](Input&, RideInput&) {},
                                                {0, 0, 0, false}},
                                           Case{"W throttles", 0, Keys({Key::W}), {1, 0, 0, false}},
                                           Case{"Up throttles", 0, Keys({Key::Up}), {1, 0, 0, false}},
                                           Case{"Space brakes", 0, Keys({Key::Space}), {0, 1, 0, false}},
                                           Case{"Left steers left", 0, Keys({Key::Left}), {0, 0, -1, false}},
                                           Case{"D steers right", 0, Keys({Key::D}), {0, 0, 1, false}},
                                           Case{"Left and Right cancel",
                                                0,
                                                Keys({Key::Left, Key::Right}),
                                                {0, 0, 0, false}},
                                           Case{"shift fires nitro",
                                                0,
                                                Keys({Key::LeftShift}),
                                                {0, 0, 0, true}},
                                           Case{"triggers and stick",
                                                0,
                                                [](Input& in, RideInput&) {
                                                    in.InjectGamepadConnected(true);
                                                    // The trigger values come through unchanged as 0.6
                                                    // and 0.25, so triggers give partial throttle and
                                                    // brake where a key gives 0 or 1.
                                                    in.InjectGamepadAxis(GamepadAxis::RightTrigger, 0.6f);
                                                    in.InjectGamepadAxis(GamepadAxis::LeftTrigger, 0.25f);
                                                    in.InjectGamepadAxis(GamepadAxis::LeftX, 1.f);
                                                    in.InjectGamepadButton(GamepadButton::RightShoulder,
                                                                           true);
                                                },
                                                {0.6f, 0.25f, 1, true}},
                                           Case{"stick inside its dead zone",
                                                0,
                                                [](Input& in, RideInput&) {
                                                    in.InjectGamepadAxis(GamepadAxis::LeftX, -0.1f);
                                                },
                                                {0, 0, 0, false}},
                                           Case{"keyboard type ignores on-screen buttons",
                                                0,
                                                OnScreen({Control::Throttle, Control::Left}),
                                                {0, 0, 0, false}},
                                           Case{"on-screen throttle and left",
                                                1,
                                                OnScreen({Control::Throttle, Control::Left}),
                                                {1, 0, -1, false}},
                                           Case{"on-screen brake, right, nitro",
                                                1,
                                                OnScreen({Control::Brake, Control::Right, Control::Nitro}),
                                                {0, 1, 1, true}},
                                           Case{"on-screen type ignores the keyboard",
                                                1,
                                                Keys({Key::W, Key::Left}),
                                                {0, 0, 0, false}},
                                           Case{"pointer at the centre", 2, Pointer(640), {0, 0, 0, false}},
                                           Case{"pointer three quarters right",
                                                2,
                                                Pointer(960),
                                                {0, 0, 1, false}},
                                           Case{"pointer far left is clamped",
                                                2,
                                                Pointer(0),
                                                {0, 0, -1, false}},
                                           Case{"pointer an eighth right",
                                                2,
                                                Pointer(800),
                                                {0, 0, (0.5f - 0.05f) / 0.95f, false}},
                                           Case{
                                               "pointer type throttles on screen",
                                               2,
                                               OnScreen({Control::Throttle, Control::Left}),
                                               {1, 0, 0, false}},
                                           Case{"disabled reads as released",
                                                0,
                                                [](Input& in, RideInput& ride) {
                                                    // The key really is down, so the zero throttle comes
                                                    // from the disabled flag and not from missing input.
                                                    in.InjectKey(Key::W, true);
                                                    ride.enabled = false;
                                                },
                                                {0, 0, 0, false}}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique. "W throttles" becomes
                             // "Wthrottles", so two descriptions that differ only in spaces or
                             // punctuation would clash.
                             std::string name;
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char may hold.
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(RideInput, PointerSteeringByFingerStopsWhenItLifts) {
    Screen::SetSize(1280, 720);
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    Input& input = *engine.FindSystem<Input>();
    RideInput& ride = engine.System<RideInput>();
    ride.SetControllerType(RideInput::PointerSteering);
    // The finger lands 560 pixels right of the centre, 560 / 320 = 1.75, which is clamped to 1.
    input.InjectTouch(1, {1200, 100}, TouchPhase::Began);
    engine.Step(1.f / 60);
    EXPECT_EQ(ride.Steer(), 1.f);
    // Lifted at the same spot, so the lift is the only thing that changes between the two
    // readings.
    input.InjectTouch(1, {1200, 100}, TouchPhase::Ended);
    engine.Step(1.f / 60);
    EXPECT_EQ(ride.Steer(), 0.f) << "the pointer still stands where the finger was, but it no longer steers";
}

TEST(RideInput, UnknownControllerTypeIsLoggedAndReadsAsKeyboard) {
    Log::Capture capture;
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    RideInput& ride = engine.System<RideInput>();
    ride.SetControllerType(7);
    // An unknown type is not stored: the getter gives 0, and the W key below shows that the
    // keyboard really drives the throttle.
    EXPECT_EQ(ride.GetControllerType(), 0);
    EXPECT_EQ(capture.Count(Log::Channel::Error, "controller type 7"), 1);
    engine.FindSystem<Input>()->InjectKey(Key::W, true);
    engine.Step(1.f / 60);
    EXPECT_EQ(ride.Throttle(), 1.f);
}

TEST(RideInput, PauseIsPressedForOneFrameInEveryType) {
    Engine engine;
    engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
    Input& input = *engine.FindSystem<Input>();
    RideInput& ride = engine.System<RideInput>();
    // The types share one engine. The second Step in each round lets the tapped key come up, so
    // the next round starts with it released.
    for (int type : {0, 1, 2}) {
        ride.SetControllerType(type);
        input.TapKey(Key::Escape);
        engine.Step(1.f / 60);
        EXPECT_TRUE(ride.PausePressed()) << type;
        engine.Step(1.f / 60);
        EXPECT_FALSE(ride.PausePressed()) << type;
    }
    engine.Step(1.f / 60);
    // Read without a Step in between: unlike an injected key, an on-screen press counts straight
    // away.
    ride.SetOnScreen(Control::Pause, true);
    EXPECT_TRUE(ride.PausePressed()) << "the on-screen pause counts in the frame it is pressed";
    engine.Step(1.f / 60);
    // The button was never set back to false, so the pause press ends by itself with the frame.
    // Otherwise one touch could toggle the pause again and again.
    EXPECT_FALSE(ride.PausePressed());
}

} // namespace
