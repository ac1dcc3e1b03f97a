#pragma once
// Keyboard, pointer, touches and gamepad, gathered once per frame (the engine's BeginFrame).
//
// "Down" and "Up" are true for exactly one frame; "held" from the down frame until the up
// frame (exclusive). A press and release that arrive within one frame are spread over two
// frames, so that a quick tap is never missed.
//
// Windowed runs pump SDL's events here (the only SDL event pump of the game); headless runs
// see only injected events. Automation scripts and tests use the Inject… operations: what is
// injected takes effect at the next frame's BeginFrame.
//
// Make it before the systems that read it (UiSystem makes one when there is none), so that it
// gathers first in every frame: Input(Devices::None) for deterministic headless runs.

#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/input/GamepadButton.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Engine;
class SdlInputSource;

class Input : public EngineSystem {
public:
    enum class Devices {
        Sdl, // pump SDL events (when SDL is up) and open game controllers
        None // injected events only: tests and deterministic headless runs
    };
    explicit Input(Devices devices = Devices::Sdl);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The input of the running engine, created on first use.
    static Input& Get();

    void BeginFrame() override;

    // Keys.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    bool AnyKeyDown() const;

    // Pointer: the mouse, or the first finger while touches drive it. Buttons: 0 primary,
    // 1 secondary, 2 middle. Positions in screen pixels, top-left origin.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 PointerPosition() const { return pointerPosition; }
    Vector2 PointerDelta() const { return pointerDelta; }
    // False until a pointer position has been reported.
    bool PointerKnown() const { return pointerKnown; }
    // True while the pointer state is the first finger's (so the interface does not see one
    // finger twice).
    bool PointerIsTouch() const { return pointerIsTouch; }

    // Touches of this frame, including those that ended in it.
    const std::vector<Touch>& Touches() const { return touches; }
    int TouchCount() const { return static_cast<int>(touches.size()); }
    const Touch* FindTouch(int id) const;
    // The first finger also moves the pointer and presses its primary button.
    bool simulateMouseWithTouches = true;

    // Gamepad (the first one connected).
    bool GamepadConnected() const { return gamepadConnected; }
    const std::string& GamepadName() const { return gamepadName; }
    bool GetGamepadButton(GamepadButton button) const;
    bool GetGamepadButtonDown(GamepadButton button) const;
    bool GetGamepadButtonUp(GamepadButton button) const;
    float GetGamepadAxis(GamepadAxis axis) const;

    // The window's close request (or an injected quit): the application reads and clears it.
    bool QuitRequested() const { return quitRequested; }
    void ClearQuitRequest() { quitRequested = false; }
    // Whether the game's window has the keyboard focus (true headless, and until a window says
    // otherwise).
    bool HasFocus() const { return focused; }
    // Raised when the window's size changes, in window pixels.
    Event<int, int> windowResized;
    // Sees every raw SDL event (an `const SDL_Event*`) before Input does; lets the renderer
    // follow window events without pumping events itself.
    void SetRawEventHook(std::function<void(const void* sdlEvent)> hook) { rawEventHook = std::move(hook); }

    // Injection, for automation scripts and tests.
    void InjectKey(Key key, bool down);
    // Down at the next frame, up at the one after.
    void TapKey(Key key);
    // Down at the next frame, up at the first frame that begins `seconds` of real time later.
    void HoldKey(Key key, float seconds);
    void InjectPointerMove(const Vector2& position);
    void InjectPointerButton(int button, bool down);
    // Moves the pointer, then presses or releases the primary button there.
    void InjectPointer(const Vector2& position, bool down);
    // `fingerId` is any number naming the finger (as the device reports it).
    void InjectTouch(int64_t fingerId, const Vector2& position, TouchPhase phase);
    void InjectGamepadConnected(bool connected, const std::string& name = "injected gamepad");
    void InjectGamepadButton(GamepadButton button, bool down);
    void InjectGamepadAxis(GamepadAxis axis, float value);
    void InjectQuit() { quitRequested = true; }
    // Lets go of every key and button (the window lost focus).
    void ReleaseAll();
    // The window gains or loses the focus; losing it lets go of every key and button too.
    void InjectFocus(bool focused);

private:
    friend class SdlInputSource;
    static constexpr int MouseButtons = 3;
    static constexpr size_t KeyCount = static_cast<size_t>(Key::Count);
    static constexpr size_t PadButtonCount = static_cast<size_t>(GamepadButton::Count);

    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct FingerSlot {
        int64_t fingerId = 0;
        int id = 0;
    };
    struct Hold {
        Key key;
        double releaseAt;
    };

    // The SDL source and the injections hand their events to these.
    void Deliver(const InputEvent& e) { incoming.push_back(e); }
    void RequestQuit() { quitRequested = true; }

    void Apply(const InputEvent& e);
    // Applies a press or release, or puts it off to the next frame (see the class comment).
    void ApplyButton(ButtonState& state, int channel, const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void ApplyPointerButton(int button, bool down, const InputEvent& e);
    double Now() const;

    Engine* engine;
    std::unique_ptr<SdlInputSource> sdl;

    std::array<ButtonState, KeyCount> keys{};
    std::array<ButtonState, MouseButtons> mouse{};
    std::array<ButtonState, PadButtonCount> padButtons{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes{};
    bool gamepadConnected = false;
    std::string gamepadName;

    Vector2 pointerPosition{0.f};
    Vector2 pointerDelta{0.f};
    bool pointerKnown = false;
    bool pointerIsTouch = false;

    std::vector<Touch> touches;
    std::vector<FingerSlot> fingers; // device finger id → our small id
    int64_t primaryFinger = -1;
    bool hasPrimaryFinger = false;

    std::vector<InputEvent> pending;  // injected since the last frame began
    std::vector<InputEvent> incoming; // being applied this frame
    std::vector<InputEvent> deferred; // put off to the next frame
    std::vector<int> deferredChannels;
    std::vector<Hold> holds;
    bool quitRequested = false;
    bool focused = true;
    std::function<void(const void*)> rawEventHook;
};
