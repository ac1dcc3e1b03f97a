/*
 * Checks how raw key, pointer, touch and gamepad events become per-frame state. Injected events
 * wait until the next Step, which turns them into a down edge, a held state and an up edge that
 * scripts can poll. The fixture therefore follows one rhythm: inject, run a frame, then read. Key
 * names and the real device path are tested apart from it.
 */
#include "platform/input/Input.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

// An engine whose input sees injected events only.
struct InputFixture : ::testing::Test {
    Engine engine;
    // Members are initialised in declaration order, so the engine already exists when Install uses
    // it.
    Input& input = Install();
    // The engine takes ownership of the system, so the reference has to be fetched back from it
    // and stays tied to the engine's lifetime.
    Input& Install() {
        engine.InstallSystem(std::make_unique<Input>(Input::Devices::None));
        return *engine.FindSystem<Input>();
    }
    // The length matters to the timed hold below: at 0.1 s a frame, half a second is five frames.
    void Frame() { engine.Step(0.1f); }
};

TEST_F(InputFixture, KeyGoesDownIsHeldAndComesUpAcrossFrames) {
    input.InjectKey(Key::W, true);
    EXPECT_FALSE(input.GetKey(Key::W)) << "an injection takes effect at the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    EXPECT_FALSE(input.GetKeyUp(Key::W));
    Frame();
    // The down edge lasts a single frame, while the held state goes on until a release arrives.
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetKey(Key::W));
    input.InjectKey(Key::W, true); // a repeat while held changes nothing
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::W));
    input.InjectKey(Key::W, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::A));
}

TEST_F(InputFixture, TapWithinOneFrameIsSpreadOverTwoFrames) {
    // Press and release are both asked for before the frame runs. Handling them together would
    // hide the tap from code that polls once a frame, so the release waits for the next one.
    input.TapKey(Key::Space);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(Key::Space));
}

TEST_F(InputFixture, HoldLastsItsSecondsOfRealTime) {
    input.HoldKey(Key::Right, 0.5f);
    // A scale of 0 stops scaled game time, so the hold can only end if it counts unscaled time.
    engine.time.timeScale = 0; // a paused game still lets go on time
    int held = 0;
    for (int i = 0; i < 10; ++i) {
        Frame();
        if (input.GetKey(Key::Right)) ++held;
    }
    // 0.5 s at 0.1 s a frame keeps the key down for five of the ten frames.
    EXPECT_EQ(held, 5);
}

TEST(KeyNames, ScriptNamesResolve) {
    // Covers names that differ in case, two names for one key (Esc and Escape, Enter and Return),
    // a bare digit, and unknown or empty text, which gives Key::None.
    struct Case {
        const char* name;
        Key key;
    } cases[] = {{"Space", Key::Space}, {"space", Key::Space},   {"Left", Key::Left},
                 {"Right", Key::Right}, {"Up", Key::Up},         {"Down", Key::Down},
                 {"W", Key::W},         {"a", Key::A},           {"Escape", Key::Escape},
                 {"Esc", Key::Escape},  {"Return", Key::Return}, {"Enter", Key::Return},
                 {"P", Key::P},         {"7", Key::Num7},        {"F12", Key::F12},
                 {"Bogus", Key::None},  {"", Key::None}};
    for (const Case& c : cases)
        EXPECT_EQ(Keys::FromName(c.name), c.key) << c.name;
    // Each key from 1 up to Count must survive the trip to its name and back, so a key added with
    // a missing or shared name fails here.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i)
        EXPECT_EQ(Keys::FromName(Keys::Name(static_cast<Key>(i))), static_cast<Key>(i))
            << Keys::Name(static_cast<Key>(i));
}

TEST_F(InputFixture, PointerButtonAndPosition) {
    EXPECT_FALSE(input.PointerKnown());
    input.InjectPointer({100, 50}, true);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.PointerPosition(), Vector2(100, 50));
    EXPECT_FALSE(input.PointerIsTouch());
    input.InjectPointer({130, 60}, false);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    // The delta is measured from the previous frame's position: 130 - 100 = 30 and 60 - 50 = 10.
    EXPECT_EQ(input.PointerDelta(), Vector2(30, 10));
    EXPECT_FALSE(input.GetMouseButton(7)) << "an unknown button reads as released";
}

TEST_F(InputFixture, TouchesGetSmallIdsPhasesAndDriveThePointer) {
    // The large ids are the raw ones that come with the events. Scripts see small ids handed out
    // from 0.
    input.InjectTouch(7001, {10, 10}, TouchPhase::Began);
    input.InjectTouch(9002, {500, 300}, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].id, 0);
    EXPECT_EQ(input.Touches()[1].id, 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "the first finger presses the pointer";
    EXPECT_TRUE(input.PointerIsTouch());
    EXPECT_EQ(input.PointerPosition(), Vector2(10, 10));

    input.InjectTouch(7001, {20, 15}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
    EXPECT_EQ(input.FindTouch(0)->deltaPosition, Vector2(10, 5));
    // The second finger sent no event in this frame, so its phase moves on from Began by itself.
    EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Stationary);
    EXPECT_EQ(input.PointerPosition(), Vector2(20, 15));

    input.InjectTouch(7001, {20, 15}, TouchPhase::Ended);
    Frame();
    ASSERT_NE(input.FindTouch(0), nullptr) << "an ended finger stays listed for its last frame";
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));

    // The ended finger leaves the list in this frame, which frees id 0. The count is 2 because the
    // second finger is still down.
    input.InjectTouch(1234, {40, 40}, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_NE(input.FindTouch(0), nullptr) << "the freed id is given to the next finger";
    EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_FALSE(input.GetMouseButtonDown(0)) << "only a finger that lands with no other down is the pointer";
}

TEST_F(InputFixture, QuickTouchIsSeenBeganThenEnded) {
    input.InjectTouch(5, {1, 1}, TouchPhase::Began);
    // Both events arrive before one frame, but a touch shows one phase per frame: Began, then
    // Ended, then it is gone.
    input.InjectTouch(5, {1, 1}, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFixture, GamepadButtonsAxesAndUnplugging) {
    EXPECT_FALSE(input.GamepadConnected());
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), 0.f);
    input.InjectGamepadConnected(true);
    input.InjectGamepadButton(GamepadButton::A, true);
    // Both axis values are out of range on purpose: -2 is cut to -1 on the stick, and -0.5 to 0 on
    // the trigger.
    input.InjectGamepadAxis(GamepadAxis::LeftX, -2.f);
    input.InjectGamepadAxis(GamepadAxis::RightTrigger, -0.5f);
    Frame();
    EXPECT_TRUE(input.GamepadConnected());
    EXPECT_TRUE(input.GetGamepadButtonDown(GamepadButton::A));
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), -1.f) << "sticks are clamped to -1..1";
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::RightTrigger), 0.f) << "triggers are clamped to 0..1";
    Frame();
    // No release is injected for the button, so the up edge and the centred stick come from the
    // unplugging alone.
    input.InjectGamepadConnected(false);
    Frame();
    EXPECT_FALSE(input.GamepadConnected());
    EXPECT_TRUE(input.GetGamepadButtonUp(GamepadButton::A)) << "unplugging lets go of the buttons";
    EXPECT_EQ(input.GetGamepadAxis(GamepadAxis::LeftX), 0.f);
}

TEST_F(InputFixture, ReleaseAllLetsGoOfEverything) {
    input.InjectKey(Key::Up, true);
    input.InjectPointer({5, 5}, true);
    Frame();
    // Held inputs end through the normal up edge in the next frame, so code that waits for a
    // release still sees one.
    input.ReleaseAll();
    Frame();
    EXPECT_TRUE(input.GetKeyUp(Key::Up));
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST(InputDevices, NoGamepadIsFineAndSaidAtMostOnce) {
    // The capture spans both engines, so the limit of one message holds across them and not per
    // engine.
    Log::Capture capture;
    for (int run = 0; run < 2; ++run) {
        Engine engine;
        Input& input = engine.System<Input>(); // the real device path; there is no window here
        for (int i = 0; i < 3; ++i)
            engine.Step(1.f / 60);
        // GTEST_SKIP returns from the test, so the log checks below do not run on a machine with a
        // gamepad.
        if (input.GamepadConnected()) GTEST_SKIP() << "a gamepad is plugged into this machine";
        EXPECT_FALSE(input.GetKey(Key::Space));
    }
    EXPECT_LE(capture.Count(Log::Channel::Plain, "gamepad"), 1);
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 0u);
}

} // namespace
