/*
 * Drains SDL's event queue and hands the changes that matter to Input as InputEvents, with
 * positions in screen pixels and keys, buttons and axes in the engine's own enums. The helpers at
 * the top do the translation, and Poll does the pumping and chooses the gamepad. One pad is open
 * at a time, and its instance id in State decides which pad events pass. Quit requests, resizes
 * and the raw-event hook reach Input directly instead of through Deliver.
 */
#include "platform/input/SdlInputSource.h"

#include "platform/engine/Screen.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

#include <SDL.h>

#include <atomic>

namespace {

// Shared by the whole process rather than kept per source: once a missing gamepad has been logged,
// Poll does not log it again, even for a source created later.
std::atomic<bool> absenceLogged{false};

// Scancodes stand for physical key positions, so the bindings do not move with the keyboard
// layout. The range checks rely on Key listing letters, digits and function keys in SDL's order:
// F3 is F1 + 2 in both. Keys without a counterpart give Key::None, which Poll drops.
Key KeyFromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9 while Key places Num0 before Num1, so 0 cannot join this range and is
    // handled in the switch.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    case SDL_SCANCODE_LALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
        return Key::RightAlt;
    case SDL_SCANCODE_MINUS:
        return Key::Minus;
    case SDL_SCANCODE_EQUALS:
        return Key::Equals;
    case SDL_SCANCODE_COMMA:
        return Key::Comma;
    case SDL_SCANCODE_PERIOD:
        return Key::Period;
    case SDL_SCANCODE_SLASH:
        return Key::Slash;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    case SDL_SCANCODE_PAGEUP:
        return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN:
        return Key::PageDown;
    case SDL_SCANCODE_INSERT:
        return Key::Insert;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    default:
        return Key::None;
    }
}

// Writes `out` only for a button it knows. On false the caller must not deliver the event, since
// its gamepadButton would still hold the default, A.
bool PadButtonFrom(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::A;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::B;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::X;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::Y;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        out = GamepadButton::Guide;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        out = GamepadButton::LeftStick;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        out = GamepadButton::RightStick;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DPadRight;
        return true;
    default:
        return false;
    }
}

// Follows the same contract as PadButtonFrom; here the untouched default would be LeftX.
bool PadAxisFrom(Uint8 a, GamepadAxis& out) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        out = GamepadAxis::LeftX;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        out = GamepadAxis::LeftY;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        out = GamepadAxis::RightX;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        out = GamepadAxis::RightY;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        out = GamepadAxis::LeftTrigger;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        out = GamepadAxis::RightTrigger;
        return true;
    default:
        return false;
    }
}

// Window coordinates to the drawable's pixels (they differ on high-density screens).
Vector2 ToScreen(Uint32 windowId, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // An unknown window leaves the size at 0, so the point passes through unscaled instead of
    // being divided by zero.
    if (w <= 0 || h <= 0) return {x, y};
    // In a window 800 wide with a Screen::Width() of 1600, x = 200 becomes 400.
    return {x * static_cast<float>(Screen::Width()) / static_cast<float>(w),
            y * static_cast<float>(Screen::Height()) / static_cast<float>(h)};
}

} // namespace

// Keeps SDL's types out of the header. `controller` and `controllerId` change together: both are
// set when a pad opens and both reset when it goes.
struct SdlInputSource::State {
    // Remembers that the constructor's init succeeded, so the destructor quits only a subsystem
    // this object started.
    bool controllerSubsystem = false;
    SDL_GameController* controller = nullptr;
    // SDL uses -1 for an invalid instance id, so no pad's events match while none is open.
    SDL_JoystickID controllerId = -1;
    bool checkedAbsence = false;
};

// A failed init is not fatal: Poll still delivers keyboard, mouse and touch events.
SdlInputSource::SdlInputSource() : state(new State) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        state->controllerSubsystem = true;
    } else {
        Log::Plain("input: gamepads unavailable (", SDL_GetError(),
                   "); playing with keyboard, mouse and touch");
        absenceLogged = true;
    }
}

SdlInputSource::~SdlInputSource() {
    // The pad has to be closed before the subsystem it belongs to shuts down.
    if (state->controller) SDL_GameControllerClose(state->controller);
    if (state->controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    delete state;
}

void SdlInputSource::Poll(Input& input) {
    // Returning here also leaves checkedAbsence unset, so the check for a missing gamepad waits
    // for the first Poll that finds events running.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    // Opens the pad at a device index unless one is open already, so the first usable pad wins and
    // later ones are passed over while it stays connected.
    auto openController = [&](int index) {
        if (state->controller || !SDL_IsGameController(index)) return;
        state->controller = SDL_GameControllerOpen(index);
        if (!state->controller) {
            Log::Error("input: cannot open gamepad ", index, ": ", SDL_GetError());
            return;
        }
        // The added event carries a device index, but removal, button and axis events carry the
        // instance id, so the id is stored for comparing against those.
        state->controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(state->controller));
        const char* name = SDL_GameControllerName(state->controller);
        // Set before the presence event is delivered, so the name is already current when Input
        // handles it. SDL may have no name for a pad and return null.
        input.gamepadName = name ? name : "gamepad";
        Log::Plain("input: gamepad connected: ", input.gamepadName);
        InputEvent e;
        e.kind = InputEvent::Kind::GamepadPresence;
        e.down = true;
        input.Deliver(e);
    };

    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // The hook sees each event before any filtering, including key repeats and types the
        // switch ignores.
        if (input.rawEventHook) input.rawEventHook(&ev);
        // A fresh event per round keeps fields of the previous one from leaking into the next.
        InputEvent e;
        switch (ev.type) {
        case SDL_QUIT:
            input.RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                input.windowResized.Invoke(ev.window.data1, ev.window.data2);
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release goes first, so held keys and buttons let go before Input hears that
                // the focus is gone.
                e.kind = InputEvent::Kind::ReleaseAll;
                input.Deliver(e);
                e.kind = InputEvent::Kind::Focus;
                e.down = false;
                input.Deliver(e);
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                e.kind = InputEvent::Kind::Focus;
                e.down = true;
                input.Deliver(e);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is not a change of state; passing it on would deliver several downs for
            // one press.
            if (ev.key.repeat) break;
            e.kind = InputEvent::Kind::Key;
            e.key = KeyFromScancode(ev.key.keysym.scancode);
            e.down = ev.type == SDL_KEYDOWN;
            if (e.key != Key::None) input.Deliver(e);
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break; // Input makes its own from fingers
            e.kind = InputEvent::Kind::PointerMove;
            e.position = ToScreen(ev.motion.windowID, static_cast<float>(ev.motion.x),
                                  static_cast<float>(ev.motion.y));
            input.Deliver(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            e.kind = InputEvent::Kind::PointerButton;
            // Left is 0 and right is 1; the middle button and any extra ones share 2.
            e.button = ev.button.button == SDL_BUTTON_LEFT ? 0 : ev.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            e.down = ev.type == SDL_MOUSEBUTTONDOWN;
            e.hasPosition = true;
            e.position = ToScreen(ev.button.windowID, static_cast<float>(ev.button.x),
                                  static_cast<float>(ev.button.y));
            input.Deliver(e);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = InputEvent::Kind::Touch;
            e.touchId = static_cast<int64_t>(ev.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they scale straight to
            // screen pixels without ToScreen: 0.25 on a width of 1920 is 480.
            e.position = {ev.tfinger.x * static_cast<float>(Screen::Width()),
                          ev.tfinger.y * static_cast<float>(Screen::Height())};
            e.phase = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                      : ev.type == SDL_FINGERUP ? TouchPhase::Ended
                                                : TouchPhase::Moved;
            input.Deliver(e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openController(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (state->controller && ev.cdevice.which == state->controllerId) {
                Log::Plain("input: gamepad disconnected: ", input.gamepadName);
                SDL_GameControllerClose(state->controller);
                // Must be cleared before the loop below, because openController returns at once
                // while a pad is set.
                state->controller = nullptr;
                state->controllerId = -1;
                e.kind = InputEvent::Kind::GamepadPresence;
                e.down = false;
                // Delivered before a replacement is sought: openController sends its own connected
                // event, and in the reverse order the last word to Input would be that the pad is
                // gone.
                input.Deliver(e);
                // A second pad's added event was passed over while the first was open, so the
                // remaining devices are tried again here.
                for (int i = 0; i < SDL_NumJoysticks(); ++i)
                    openController(i);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (ev.cbutton.which != state->controllerId) break;
            e.kind = InputEvent::Kind::GamepadButton;
            e.down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            if (PadButtonFrom(ev.cbutton.button, e.gamepadButton)) input.Deliver(e);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (ev.caxis.which != state->controllerId) break;
            e.kind = InputEvent::Kind::GamepadAxis;
            // SDL sticks run from -32768 to 32767, so the far negative end comes out a hair below
            // -1. Triggers start at 0 and give 0..1.
            e.value = static_cast<float>(ev.caxis.value) / 32767.f;
            if (PadAxisFrom(ev.caxis.axis, e.gamepadAxis)) input.Deliver(e);
            break;
        default:
            break;
        }
    }

    // SDL reports the pads present at start as added devices during the first pump.
    if (!state->checkedAbsence) {
        // Done once per source; a pad plugged in later arrives as an added event.
        state->checkedAbsence = true;
        // Covers pads that are present but were not opened from the queue. It runs after the loop,
        // so a pad opened there makes it unnecessary.
        if (state->controllerSubsystem && !state->controller)
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                openController(i);
        // The exchange tests and sets the flag in one step, so two sources cannot both write the
        // line; with a pad open the flag is not touched.
        if (!state->controller && !absenceLogged.exchange(true))
            Log::Plain("input: no gamepad connected; playing with keyboard, mouse and touch");
    }
}
