// The SDL side of Input, fed with events pushed into SDL's queue (dummy video driver: no
// display needed).

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Starts SDL's video subsystem for one test and stops it at scope end. The tests declare it before
// the Engine, so it is destroyed after the Engine. The variable must be set before
// SDL_InitSubSystem, because that is when SDL picks its driver.
struct SdlVideo {
    bool ok = false;
    SdlVideo() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    ~SdlVideo() {
        // A failed start is not matched with a quit, since SDL counts its subsystem starts.
        if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
// number on error. A failed ASSERT here leaves Push alone: the calling test goes on.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(SdlEvents, KeysPointerFingersAndQuitArriveThroughInput) {
    SdlVideo video;
    if (!video.ok) GTEST_SKIP() << "SDL's dummy video driver is not available: " << SDL_GetError();
    Screen::SetSize(1280, 720);
    Engine engine;
    Input& input = engine.System<Input>();
    engine.Step(1.f / 60); // drains whatever SDL queued at start

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    Push(e);
    e.key.repeat = 1; // a held key's repeats are not new presses
    Push(e);
    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 300;
    m.button.y = 200;
    Push(m);
    // The pushed events wait in SDL's queue until this step hands them to Input, so the checks
    // must follow it.
    engine.Step(1.f / 60);
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.PointerPosition(), Vector2(300, 200));
    EXPECT_FALSE(input.PointerIsTouch());

    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_W;
    Push(up);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 42;
    // Against the 1280 x 720 set above, 0.25 * 1280 = 320 and 0.5 * 720 = 360, the position
    // checked below.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    Push(f);
    SDL_Event q{};
    q.type = SDL_QUIT;
    Push(q);
    engine.Step(1.f / 60);
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].position, Vector2(320, 360)) << "fingers come in fractions of the screen";
    EXPECT_TRUE(input.QuitRequested());
    // Reading the request does not use it up; it is cleared by this call.
    input.ClearQuitRequest();
    EXPECT_FALSE(input.QuitRequested());
}

TEST(SdlEvents, TheWindowsFocusIsFollowedAndLosingItLetsGoOfKeys) {
    SdlVideo video;
    if (!video.ok) GTEST_SKIP() << "SDL's dummy video driver is not available: " << SDL_GetError();
    Engine engine;
    Input& input = engine.System<Input>();
    engine.Step(1.f / 60);
    EXPECT_TRUE(input.HasFocus());

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    Push(e);
    engine.Step(1.f / 60);
    // The key must be held before the focus goes, or the release checked below would prove
    // nothing.
    ASSERT_TRUE(input.GetKey(Key::W));
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    engine.Step(1.f / 60);
    EXPECT_FALSE(input.HasFocus());
    // No SDL_KEYUP was pushed: the release comes from the lost focus alone.
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(w);
    engine.Step(1.f / 60);
    EXPECT_TRUE(input.HasFocus());
}

} // namespace
