/*
 * Turns keyboard, pointer, touch and gamepad events into state that stays fixed between one
 * BeginFrame and the next. BeginFrame clears last frame's edges, then gathers put-off events, due
 * hold releases, injected events and SDL's events into one list and applies them in that order.
 * Apply sorts each event by kind, and buttons of all devices end in ApplyButton, which puts off a
 * release that arrives in the same frame as its press. A primary finger is also fed through the
 * pointer path, so mouse queries see it. The queries only read this state, and the injection
 * methods queue events for the next BeginFrame.
 */
#include "platform/input/Input.h"

#include "platform/engine/Engine.h"
#include "platform/input/SdlInputSource.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace {
// Channels name what a put-off event belongs to, so later events of the same key wait too.
constexpr int MouseChannel = 1000;
// A key's channel is its own number, so Key::Count must not grow past 1000 or keys would share
// channels with mouse buttons. The 15 pad buttons take 2000 to 2014, and touches count up from
// 10000 by small id.
constexpr int PadChannel = 2000;
constexpr int TouchChannel = 10000;

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
} // namespace

Input::Input(Devices devices) : engine(Engine::CurrentOrNull()) {
    if (devices == Devices::Sdl) sdl = std::make_unique<SdlInputSource>();
}

// Defaulted here rather than in the header, because the unique_ptr needs the complete
// SdlInputSource type to delete it.
Input::~Input() = default;

Input& Input::Get() {
    return Engine::Current().System<Input>();
}

double Input::Now() const {
    return engine ? engine->time.unscaledTime : 0.0;
}

// ---- frame --------------------------------------------------------------------------------------

void Input::BeginFrame() {
    // Edges last one frame while held carries over. They must be cleared before put-off releases
    // are applied: ApplyButton reads a set down flag as "pressed this frame" and would put the
    // release off again.
    for (auto& k : keys)
        k.down = k.up = false;
    for (auto& b : mouse)
        b.down = b.up = false;
    for (auto& b : padButtons)
        b.down = b.up = false;
    pointerDelta = Vector2(0.f);

    // Fingers that ended last frame leave the list now.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Depends on the touches having been pruned just above: a slot whose touch is gone is dropped,
    // which frees its small id for a new finger.
    std::erase_if(fingers, [&](const FingerSlot& f) { return !FindTouch(f.id); });
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.f);
    }

    // Put-off events go first, so they stay ahead of newer events for the same button or finger.
    // Both deferred lists must be empty before anything is applied, since applying fills them for
    // the next frame.
    incoming.clear();
    incoming.swap(deferred);
    deferredChannels.clear();

    double now = Now();
    for (const Hold& h : holds)
        if (now >= h.releaseAt - 1e-6) {
            InputEvent e;
            e.kind = InputEvent::Kind::Key;
            e.key = h.key;
            e.down = false;
            incoming.push_back(e);
        }
    // The same test with the same time as the loop above, so exactly the holds whose release was
    // just queued are removed.
    std::erase_if(holds, [&](const Hold& h) { return now >= h.releaseAt - 1e-6; });

    incoming.insert(incoming.end(), pending.begin(), pending.end());
    pending.clear();
    if (sdl) sdl->Poll(*this);

    for (size_t i = 0; i < incoming.size(); ++i)
        Apply(incoming[i]);
    incoming.clear();
}

void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::Key: {
        auto i = static_cast<size_t>(e.key);
        if (e.key == Key::None || i >= KeyCount) return;
        ApplyButton(keys[i], static_cast<int>(i), e);
        return;
    }
    case InputEvent::Kind::PointerMove:
        // The first position ever reported gives no delta, as there is nothing to measure from.
        // Later moves in a frame add up: x going 10, 15, 12 gives 5 - 3 = 2.
        if (pointerKnown) pointerDelta += e.position - pointerPosition;
        pointerPosition = e.position;
        pointerKnown = true;
        pointerIsTouch = e.fromTouch;
        return;
    case InputEvent::Kind::PointerButton:
        if (e.hasPosition) {
            // The move is applied before the button, so a press is seen at its own position and
            // not at the previous one.
            InputEvent move = e;
            move.kind = InputEvent::Kind::PointerMove;
            Apply(move);
        }
        ApplyPointerButton(e.button, e.down, e);
        return;
    case InputEvent::Kind::Touch:
        ApplyTouch(e);
        return;
    case InputEvent::Kind::GamepadButton: {
        auto i = static_cast<size_t>(e.gamepadButton);
        if (i >= PadButtonCount) return;
        ApplyButton(padButtons[i], PadChannel + static_cast<int>(i), e);
        return;
    }
    case InputEvent::Kind::GamepadAxis: {
        auto i = static_cast<size_t>(e.gamepadAxis);
        if (i >= padAxes.size()) return;
        bool trigger =
            e.gamepadAxis == GamepadAxis::LeftTrigger || e.gamepadAxis == GamepadAxis::RightTrigger;
        // The clamp alone would let NaN through, because its comparisons with NaN are false.
        // Otherwise a stick at 1.3 becomes 1 and a trigger at -0.2 becomes 0.
        float v = e.value == e.value ? e.value : 0.f; // NaN reads as rest
        padAxes[i] = std::clamp(v, trigger ? 0.f : -1.f, 1.f);
        return;
    }
    case InputEvent::Kind::GamepadPresence:
        gamepadConnected = e.down;
        if (e.down) return;
        gamepadName.clear();
        // Held buttons are released through Apply rather than reset, so readers still get an up
        // edge for each, put off a frame if the press came in this one.
        for (size_t i = 0; i < PadButtonCount; ++i)
            if (padButtons[i].held) {
                InputEvent up;
                up.kind = InputEvent::Kind::GamepadButton;
                up.gamepadButton = static_cast<GamepadButton>(i);
                up.down = false;
                Apply(up);
            }
        padAxes.fill(0.f);
        return;
    case InputEvent::Kind::Focus:
        focused = e.down;
        return;
    // Releases only what is held when the event is applied, with the usual up edges. Axes and
    // touches are left as they are.
    case InputEvent::Kind::ReleaseAll: {
        InputEvent up;
        up.down = false;
        up.kind = InputEvent::Kind::Key;
        for (size_t i = 0; i < KeyCount; ++i)
            if (keys[i].held) {
                up.key = static_cast<Key>(i);
                Apply(up);
            }
        // The event still has kind Key here, which tells ApplyPointerButton to leave
        // pointerIsTouch alone. Setting the pad kind before this loop would change that.
        for (int b = 0; b < MouseButtons; ++b)
            if (mouse[static_cast<size_t>(b)].held) ApplyPointerButton(b, false, up);
        up.kind = InputEvent::Kind::GamepadButton;
        for (size_t i = 0; i < PadButtonCount; ++i)
            if (padButtons[i].held) {
                up.gamepadButton = static_cast<GamepadButton>(i);
                Apply(up);
            }
        return;
    }
    }
}

void Input::ApplyButton(ButtonState& state, int channel, const InputEvent& e) {
    // Once a release is put off, later events of that button must queue behind it. For down, up,
    // down in one frame, the second down would otherwise be dropped as a repeat, and the late up
    // would leave the button released. Two full taps in one frame spread over three: down, then up
    // and down together, then up.
    if (Contains(deferredChannels, channel)) {
        deferred.push_back(e);
        return;
    }
    if (e.down) {
        if (state.held) return; // key repeat
        state.held = true;
        state.down = true;
        return;
    }
    // A release without a press is ignored and gives no up edge.
    if (!state.held) return;
    if (state.down) {
        // Pressed and released within one frame: let go next frame.
        deferred.push_back(e);
        deferredChannels.push_back(channel);
        return;
    }
    state.held = false;
    state.up = true;
}

void Input::ApplyPointerButton(int button, bool down, const InputEvent& e) {
    if (button < 0 || button >= MouseButtons) return;
    // The copy may be stored and replayed next frame, so it must stand alone as a button event:
    // callers pass events of kind PointerMove or Key. The position is dropped because the move has
    // already been applied.
    InputEvent b = e;
    b.kind = InputEvent::Kind::PointerButton;
    b.button = button;
    b.down = down;
    b.hasPosition = false;
    if (!e.fromTouch && e.kind != InputEvent::Kind::Key) pointerIsTouch = false;
    ApplyButton(mouse[static_cast<size_t>(button)], MouseChannel + button, b);
}

void Input::ApplyTouch(const InputEvent& e) {
    // Matches only a finger that is still down. A device id that ends and begins again within one
    // frame therefore gets a new slot and a new touch.
    auto slot = std::find_if(fingers.begin(), fingers.end(), [&](const FingerSlot& f) {
        const Touch* t = FindTouch(f.id);
        return f.fingerId == e.touchId && t && t->phase != TouchPhase::Ended &&
               t->phase != TouchPhase::Canceled;
    });
    bool primary = hasPrimaryFinger && primaryFinger == e.touchId;
    InputEvent pointer;
    pointer.kind = InputEvent::Kind::PointerMove;
    pointer.position = e.position;
    pointer.fromTouch = true;

    if (e.phase == TouchPhase::Began && slot == fingers.end()) {
        // Takes the lowest free id: with 0 and 2 in use the new finger gets 1. Fingers that ended
        // this frame still occupy theirs until the next BeginFrame.
        int id = 0;
        while (std::any_of(fingers.begin(), fingers.end(), [&](const FingerSlot& f) { return f.id == id; }))
            ++id;
        // Must be worked out before the new touch is added, or the finger would count itself.
        bool alone = std::none_of(touches.begin(), touches.end(), [](const Touch& t) {
            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        });
        fingers.push_back({e.touchId, id});
        touches.push_back({id, e.position, Vector2(0.f), TouchPhase::Began});
        // Only a finger that lands while no other is down becomes the pointer.
        if (simulateMouseWithTouches && !hasPrimaryFinger && alone) {
            hasPrimaryFinger = true;
            primaryFinger = e.touchId;
            Apply(pointer);
            ApplyPointerButton(0, true, pointer);
        }
        return;
    }
    if (slot == fingers.end()) return; // a finger we never saw go down
    int channel = TouchChannel + slot->id;
    if (Contains(deferredChannels, channel)) {
        deferred.push_back(e);
        return;
    }
    Touch* t = nullptr;
    for (Touch& x : touches)
        if (x.id == slot->id) t = &x;
    if (!t) return;

    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        // A finger that lands and lifts in one frame shows Began now and ends next frame. Its
        // later events wait on the same channel.
        if (t->phase == TouchPhase::Began) {
            deferred.push_back(e);
            deferredChannels.push_back(channel);
            return;
        }
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        t->phase = e.phase;
        // The pointer moves to the lift position before the button goes up. Another finger still
        // down does not take over; the next primary must land with no other finger down.
        if (primary) {
            hasPrimaryFinger = false;
            Apply(pointer);
            ApplyPointerButton(0, false, pointer);
        }
        return;
    }
    // Moved (or a repeated Began of a finger already down).
    t->deltaPosition += e.position - t->position;
    t->position = e.position;
    // Began is kept for its whole frame even if the finger moves, so readers don't miss the
    // landing; the movement still shows in deltaPosition.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (primary) Apply(pointer);
}

// ---- queries ------------------------------------------------------------------------------------

bool Input::GetKey(Key key) const {
    // A negative value cast to size_t becomes huge, so one comparison covers both ends before the
    // array is read. Key::None reads false, since Apply never presses it.
    auto i = static_cast<size_t>(key);
    return i < KeyCount && keys[i].held;
}
bool Input::GetKeyDown(Key key) const {
    auto i = static_cast<size_t>(key);
    return i < KeyCount && keys[i].down;
}
bool Input::GetKeyUp(Key key) const {
    auto i = static_cast<size_t>(key);
    return i < KeyCount && keys[i].up;
}
bool Input::AnyKeyDown() const {
    return std::any_of(keys.begin(), keys.end(), [](const ButtonState& k) { return k.down; });
}

bool Input::GetMouseButton(int b) const {
    return b >= 0 && b < MouseButtons && mouse[static_cast<size_t>(b)].held;
}
bool Input::GetMouseButtonDown(int b) const {
    return b >= 0 && b < MouseButtons && mouse[static_cast<size_t>(b)].down;
}
bool Input::GetMouseButtonUp(int b) const {
    return b >= 0 && b < MouseButtons && mouse[static_cast<size_t>(b)].up;
}

// Takes the small id, not the device's finger id. The pointer leads into the touches vector, so
// don't keep it past the next BeginFrame.
const Touch* Input::FindTouch(int id) const {
    for (const Touch& t : touches)
        if (t.id == id) return &t;
    return nullptr;
}

bool Input::GetGamepadButton(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < PadButtonCount && padButtons[i].held;
}
bool Input::GetGamepadButtonDown(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < PadButtonCount && padButtons[i].down;
}
bool Input::GetGamepadButtonUp(GamepadButton b) const {
    auto i = static_cast<size_t>(b);
    return i < PadButtonCount && padButtons[i].up;
}
float Input::GetGamepadAxis(GamepadAxis a) const {
    auto i = static_cast<size_t>(a);
    return i < padAxes.size() ? padAxes[i] : 0.f;
}

// ---- injection ----------------------------------------------------------------------------------

void Input::InjectKey(Key key, bool down) {
    // Reported here because Apply would drop the key silently.
    if (key == Key::None) {
        Log::Error("input: cannot press key None");
        return;
    }
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    pending.push_back(e);
}

void Input::TapKey(Key key) {
    // If the key is already held, the press counts as a repeat and the release takes effect in
    // that same frame.
    InjectKey(key, true);
    InjectKey(key, false); // put off to the frame after the press
}

void Input::HoldKey(Key key, float seconds) {
    if (key == Key::None) {
        Log::Error("input: cannot hold key None");
        return;
    }
    // Written as a negation so that NaN becomes 0 along with negative values.
    if (!(seconds >= 0)) seconds = 0;
    InjectKey(key, true);
    holds.push_back({key, Now() + seconds});
}

void Input::InjectPointerMove(const Vector2& position) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerMove;
    e.position = position;
    pending.push_back(e);
}

void Input::InjectPointerButton(int button, bool down) {
    // A button outside 0 to 2 is queued but dropped without a message when applied.
    InputEvent e;
    e.kind = InputEvent::Kind::PointerButton;
    e.button = button;
    e.down = down;
    pending.push_back(e);
}

void Input::InjectPointer(const Vector2& position, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::PointerButton;
    e.button = 0;
    e.down = down;
    e.hasPosition = true;
    e.position = position;
    pending.push_back(e);
}

void Input::InjectTouch(int64_t fingerId, const Vector2& position, TouchPhase phase) {
    InputEvent e;
    e.kind = InputEvent::Kind::Touch;
    e.touchId = fingerId;
    e.position = position;
    e.phase = phase;
    pending.push_back(e);
}

void Input::InjectGamepadConnected(bool connected, const std::string& name) {
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadPresence;
    e.down = connected;
    pending.push_back(e);
    if (connected) gamepadName = name;
}

void Input::InjectGamepadButton(GamepadButton button, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadButton;
    e.gamepadButton = button;
    e.down = down;
    pending.push_back(e);
}

void Input::InjectGamepadAxis(GamepadAxis axis, float value) {
    // Axis values are never put off, so the last one applied in a frame wins.
    InputEvent e;
    e.kind = InputEvent::Kind::GamepadAxis;
    e.gamepadAxis = axis;
    e.value = value;
    pending.push_back(e);
}

void Input::InjectFocus(bool hasFocus) {
    // Queued before the focus event, so both take effect in the same BeginFrame.
    if (!hasFocus) ReleaseAll();
    InputEvent e;
    e.kind = InputEvent::Kind::Focus;
    e.down = hasFocus;
    pending.push_back(e);
}

void Input::ReleaseAll() {
    // Only queued: presses injected earlier are applied first and so are let go too, one frame
    // after their down edge.
    InputEvent e;
    e.kind = InputEvent::Kind::ReleaseAll;
    pending.push_back(e);
}
