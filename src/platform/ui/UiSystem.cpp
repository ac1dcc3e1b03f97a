/*
 * Routes mouse, touch, keyboard and gamepad input to interface controls and paints the active
 * canvases into one overlay per frame. Collect flattens the canvas trees into a list in paint
 * order, which BuildOverlay walks forwards to draw and RaycastGraphic walks backwards to find the
 * topmost hit. BeginFrame handles pointers and then navigation, while painting happens later, on
 * the first request for the frame's overlay. Pressed, hovered and focused controls are weak
 * references, because listeners may destroy them at any moment. The modal stack limits both hit
 * testing and navigation.
 */
#include "platform/ui/UiSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/RideInput.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

// Sections: set-up · overlay · hit testing · pointers · focus navigation · automation

namespace {
// Key of the mouse's entry in tracks, which is kept between presses while finished touches are
// removed.
constexpr int MouseId = -1;
constexpr float StickThreshold = 0.5f;

// The first enabled control on `object` or its nearest ancestor with one.
Selectable* ControlOf(const GameObject* object) {
    // A disabled control is passed over and the climb goes on, but one that is merely not
    // interactable is returned, so callers have to test that themselves.
    for (const GameObject* o = object; o; o = o->Parent())
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->IsActiveAndEnabled()) return s;
    return nullptr;
}
} // namespace

// ---- set-up -------------------------------------------------------------------------------------

UiSystem::UiSystem() : engine(Engine::CurrentOrNull()) {
    if (!engine) return;
    input = &engine->System<Input>();
    engine->System<RideInput>();
    AttachToRenderer();
}

void UiSystem::AttachToRenderer() {
    Renderer* renderer = engine ? engine->FindSystem<Renderer>() : nullptr;
    // Called every frame because a renderer can appear later. Remembering the last one keeps the
    // painter from being added twice and the interface from being drawn twice.
    if (!renderer || renderer == paintingFor) return;
    paintingFor = renderer;
    // The renderer may outlive this system (or go first); the painter checks.
    renderer->AddOverlayPainter([this, weak = std::weak_ptr<bool>(alive)](OverlayList& list) {
        if (weak.lock()) AppendOverlay(list);
    });
}

UiSystem& UiSystem::Get() {
    return Engine::Current().System<UiSystem>();
}

void UiSystem::Register(Canvas* canvas) {
    canvases.emplace_back(canvas);
}
void UiSystem::Register(Selectable* selectable) {
    selectables.emplace_back(selectable);
}

Selectable* UiSystem::Focused() const {
    return focused.Get();
}
void UiSystem::SetFocus(Selectable* selectable) {
    focused = selectable;
}

void UiSystem::SceneUnloading() {
    // A control that survives the scene change must not stay pressed.
    for (PointerTrack& t : tracks) {
        // The press ends without a click.
        if (Selectable* s = t.pressed.Get()) s->EndPress();
        t.pressed.Reset();
    }
    hovered.Reset();
    focused.Reset();
}

// ---- overlay ------------------------------------------------------------------------------------

void UiSystem::Collect() {
    // Destroyed entries are swept first, which lets the loop below use each canvas without a null
    // test.
    std::erase_if(canvases, [](const Ref<Canvas>& c) { return !c; });
    std::erase_if(selectables, [](const Ref<Selectable>& s) { return !s; });
    sortedCanvases.clear();
    for (const Ref<Canvas>& c : canvases)
        if (c->IsActiveAndEnabled() && c->IsRoot()) sortedCanvases.push_back(c.Get());
    // A higher sortingOrder is painted later and so lies on top; equal orders fall back to the
    // serial number, which keeps the order stable between frames.
    std::stable_sort(sortedCanvases.begin(), sortedCanvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->Serial() < b->Serial();
    });
    items.clear();
    for (Canvas* c : sortedCanvases)
        Visit(*c->gameObject, UiPlacement::ForCanvas(*c));
}

void UiSystem::Visit(GameObject& object, const UiPlacement& placement) {
    // An object's own graphics go in before its children's, so children cover their parent and
    // later siblings cover earlier ones.
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
            items.push_back({g, placement});
    for (Transform* t : object.transform.Children()) {
        GameObject* child = t->gameObject;
        if (!child->ActiveInHierarchy() || child->IsDestroyPending()) continue;
        const Canvas* nested = child->GetComponent<Canvas>();
        if (nested && !nested->IsEnabled()) continue; // a switched-off inner canvas hides its part
        Visit(*child, UiPlacement::ForChild(placement, *child));
    }
}

void UiSystem::BuildOverlay() {
    // Set before building, so a call to Overlay() from inside a control's or graphic's code
    // returns the list in progress instead of starting another build.
    builtFrame = engine ? engine->time.frameCount : 0;
    overlay.Clear();
    Selectable* focus = focused.Get();
    // Visuals are updated before the graphics are collected, so changes made here already show in
    // this frame. Keyboard focus is highlighted the same way as hovering.
    for (const Ref<Selectable>& s : selectables)
        if (s && s->IsActiveAndEnabled()) s->UpdateVisuals(s.Get() == hovered.Get() || s.Get() == focus);
    Collect();
    for (const DrawItem& item : items)
        GuardCallback(item.graphic, "Populate", [&] { item.graphic->Populate(overlay, item.placement); });
}

const OverlayList& UiSystem::Overlay() {
    long frame = engine ? engine->time.frameCount : 0;
    // Changes made after the first request in a frame show up in the next one.
    if (builtFrame != frame) BuildOverlay();
    return overlay;
}

void UiSystem::AppendOverlay(OverlayList& out) {
    out.Append(Overlay());
}

void UiSystem::Render() {
    AttachToRenderer();
    // Builds this frame's, unless a painter already asked for it; a headless game run that
    // builds no frames needs none (Overlay() still builds one for whoever asks).
    Renderer* renderer = engine ? engine->FindSystem<Renderer>() : nullptr;
    if (renderer && !renderer->BuildsFrames()) return;
    Overlay();
}

// ---- hit testing --------------------------------------------------------------------------------

void UiSystem::SetModal(Canvas* canvas) {
    if (!canvas) {
        modals.clear();
        return;
    }
    // Removing it first means a canvas set again moves to the top of the stack without a duplicate
    // entry.
    ReleaseModal(canvas);
    modals.emplace_back(canvas);
    // Otherwise the keyboard could still submit a control behind the modal canvas.
    if (focused && OutsideModal(*focused->gameObject)) focused.Reset();
}

void UiSystem::ReleaseModal(const Canvas* canvas) {
    std::erase_if(modals, [canvas](const Ref<Canvas>& m) { return !m || m.Get() == canvas; });
}

Canvas* UiSystem::Modal() const {
    // Hidden canvases stay in the stack but are skipped, so hiding the top one hands control to
    // the one below, and showing it again takes control back.
    for (auto m = modals.rbegin(); m != modals.rend(); ++m)
        if (Canvas* c = m->Get(); c && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

bool UiSystem::OutsideModal(const GameObject& object) const {
    Canvas* m = Modal();
    if (!m) return false;
    // The modal canvas itself counts as inside, as does everything below it.
    for (const Transform* t = &object.transform; t; t = t->Parent())
        if (t == &m->gameObject->transform) return false;
    return true;
}

Graphic* UiSystem::RaycastGraphic(const Vector2& screen) {
    Collect();
    // Last painted is topmost, hence the reverse walk. Graphics outside the modal canvas, or not
    // marked as raycast targets, are looked through rather than blocking the point.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && !OutsideModal(*it->graphic->gameObject) &&
            it->graphic->HitTest(screen, it->placement))
            return it->graphic;
    return nullptr;
}

Selectable* UiSystem::SelectableAt(const Vector2& screen) {
    Graphic* g = RaycastGraphic(screen);
    // Only the topmost graphic counts: if neither it nor an ancestor has a control, a control
    // painted underneath is not reached.
    return g ? ControlOf(g->gameObject) : nullptr;
}

// ---- pointers -----------------------------------------------------------------------------------

UiSystem::PointerTrack& UiSystem::Track(int id) {
    for (PointerTrack& t : tracks)
        if (t.id == id) return t;
    tracks.push_back({id, {}});
    return tracks.back();
}

void UiSystem::Press(PointerTrack& track, const Vector2& screen) {
    focused.Reset(); // pointing ends keyboard navigation
    Selectable* target = SelectableAt(screen);
    // Without a stored press, the later drag and release of this pointer do nothing.
    if (!target || !target->IsInteractable()) return;
    track.pressed = target;
    target->BeginPress(screen);
}

void UiSystem::Drag(PointerTrack& track, const Vector2& screen) {
    if (Selectable* s = track.pressed.Get()) s->Drag(screen);
}

void UiSystem::Release(PointerTrack& track, const Vector2& screen, bool allowClick) {
    // The track is cleared before any listener runs, and the weak copy tells whether the control
    // survived EndPress.
    Ref<Selectable> pressed = track.pressed;
    track.pressed.Reset();
    Selectable* s = pressed.Get();
    if (!s) return;
    s->EndPress();
    // A click needs the pointer to be released over the control it pressed, so sliding off cancels
    // it. The survival test has to come before s is used again.
    if (allowClick && pressed && s->IsInteractable() && SelectableAt(screen) == s) s->Click();
}

void UiSystem::HandlePointers(const Input& in) {
    // This reference is finished with before the touch loop, where Track may append entries.
    PointerTrack& mouse = Track(MouseId);
    if (!in.PointerIsTouch() && in.PointerKnown()) {
        Vector2 at = in.PointerPosition();
        hovered = SelectableAt(at);
        if (in.GetMouseButtonDown(0))
            Press(mouse, at);
        else if (in.GetMouseButton(0))
            Drag(mouse, at);
        // Tested apart from the button-down branch, so a press and release within one frame still
        // make a click.
        if (in.GetMouseButtonUp(0)) Release(mouse, at, true);
    } else {
        hovered.Reset();
        // When touch takes over or the pointer is lost, a held control is let go without a click.
        if (mouse.pressed) Release(mouse, in.PointerPosition(), false);
    }

    for (const Touch& touch : in.Touches()) {
        switch (touch.phase) {
        case TouchPhase::Began:
            Press(Track(touch.id), touch.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            Drag(Track(touch.id), touch.position);
            break;
        case TouchPhase::Ended:
            Release(Track(touch.id), touch.position, true);
            break;
        case TouchPhase::Canceled:
            Release(Track(touch.id), touch.position, false);
            break;
        }
    }
    // Finished touches are dropped once they hold no control and the input no longer lists them.
    std::erase_if(
        tracks, [&](const PointerTrack& t) { return t.id != MouseId && !t.pressed && !in.FindTouch(t.id); });
}

void UiSystem::BeginFrame() {
    AttachToRenderer();
    if (!input) return;
    // Pointers go first: a press clears the focus, so a direction key in the same frame starts
    // again from the first control.
    HandlePointers(*input);
    HandleNavigation(*input);
}

// ---- focus navigation ---------------------------------------------------------------------------

bool UiSystem::Navigable(Selectable* s, Vector2& center) const {
    if (!s || !s->navigable || !s->IsInteractable() || OutsideModal(*s->gameObject)) return false;
    UiPlacement p;
    // The control must also sit under an active root canvas, since its screen position comes from
    // there.
    if (!UiPlacement::Find(*s->gameObject, p) || !p.canvas || !p.canvas->IsActiveAndEnabled()) return false;
    center = p.ScreenBounds().Center();
    return true;
}

Selectable* UiSystem::FirstNavigable() {
    // Reading order: the top row first, then from the left.
    Selectable* best = nullptr;
    Vector2 bestAt(0.f);
    for (const Ref<Selectable>& r : selectables) {
        Vector2 c;
        if (!Navigable(r.Get(), c)) continue;
        // Centres are grouped into rows of 8 pixels so that slight misalignment does not upset the
        // order: y = 101 and y = 107 both round to row 13 and x decides, while y = 109 falls in
        // row 14.
        bool better = !best || std::round(c.y / 8.f) < std::round(bestAt.y / 8.f) ||
                      (std::round(c.y / 8.f) == std::round(bestAt.y / 8.f) && c.x < bestAt.x);
        if (better) {
            best = r.Get();
            bestAt = c;
        }
    }
    return best;
}

Selectable* UiSystem::Neighbour(Selectable* from, const Vector2& direction) {
    Vector2 origin;
    if (!Navigable(from, origin)) return FirstNavigable();
    const Selectable::Neighbours& n = from->neighbours;
    // Screen y runs down, so a negative y direction means up.
    const Ref<Selectable>& named = direction.y < 0   ? n.up
                                   : direction.y > 0 ? n.down
                                   : direction.x < 0 ? n.left
                                                     : n.right;
    // A neighbour named on the control wins over the search by position, unless it cannot take the
    // focus right now.
    if (Vector2 at; Navigable(named.Get(), at)) return named.Get();
    // The nearest control ahead, within about 60° of the direction; sideways distance counts
    // double so that a control straight ahead wins over a nearer one off to the side.
    Selectable* best = nullptr;
    float bestScore = 0;
    for (const Ref<Selectable>& r : selectables) {
        Vector2 c;
        if (r.Get() == from || !Navigable(r.Get(), c)) continue;
        Vector2 d = c - origin;
        // For a unit direction, the dot product is the distance ahead and the cross product the
        // distance to the side.
        float along = glm::dot(d, direction);
        float aside = std::fabs(d.x * direction.y - d.y * direction.x);
        if (along <= 0.5f || aside > along * 2.f) continue;
        // Moving right, a control at (100, 0) scores 100 and one at (60, 30) scores 60 + 60 = 120,
        // so the first wins although it is farther away.
        float score = along + aside * 2.f;
        if (!best || score < bestScore) {
            best = r.Get();
            bestScore = score;
        }
    }
    return best;
}

void UiSystem::HandleNavigation(const Input& in) {
    // Handled before the navigationEnabled test, so going back works even with focus navigation
    // switched off. An active modal canvas receives it in place of the general event.
    if (in.GetKeyDown(Key::Escape) || in.GetGamepadButtonDown(GamepadButton::B)) {
        if (Canvas* holder = Modal())
            GuardCallback(nullptr, "onModalBack", [&] { onModalBack.Invoke(holder); });
        else
            GuardCallback(nullptr, "onBack", [&] { onBack.Invoke(); });
    }
    if (!navigationEnabled) {
        focused.Reset();
        return;
    }
    Vector2 move(0.f);
    if (in.GetKeyDown(Key::Up) || in.GetGamepadButtonDown(GamepadButton::DPadUp))
        move = {0, -1};
    else if (in.GetKeyDown(Key::Down) || in.GetGamepadButtonDown(GamepadButton::DPadDown))
        move = {0, 1};
    else if (in.GetKeyDown(Key::Left) || in.GetGamepadButtonDown(GamepadButton::DPadLeft))
        move = {-1, 0};
    else if (in.GetKeyDown(Key::Right) || in.GetGamepadButtonDown(GamepadButton::DPadRight))
        move = {1, 0};

    // The stick moves once per push past the threshold.
    float sx = in.GetGamepadAxis(GamepadAxis::LeftX), sy = in.GetGamepadAxis(GamepadAxis::LeftY);
    Vector2 stick(0.f);
    // The larger axis decides and a tie goes to horizontal, so a stick at (0.6, -0.7) means up.
    if (std::fabs(sx) >= StickThreshold || std::fabs(sy) >= StickThreshold)
        stick = std::fabs(sx) >= std::fabs(sy) ? Vector2(sx > 0 ? 1.f : -1.f, 0.f)
                                               : Vector2(0.f, sy > 0 ? 1.f : -1.f);
    // Compared with the last frame's direction, so holding the stick does not repeat but rolling
    // it to another direction counts as a new push. Keys and the D-pad take precedence.
    if (stick != stickHeld && stick != Vector2(0.f) && move == Vector2(0.f)) move = stick;
    stickHeld = stick;

    Selectable* focus = focused.Get();
    Vector2 ignored;
    // The focused control may have been hidden, disabled or covered by a modal canvas since the
    // last frame.
    if (focus && !Navigable(focus, ignored)) {
        focused.Reset();
        focus = nullptr;
    }
    if (move != Vector2(0.f)) {
        // With nothing focused, the first push only picks a starting control. Otherwise the
        // control may use the move itself by returning true, and the focus stays put if no
        // neighbour is found.
        if (!focus)
            focused = FirstNavigable();
        else if (!focus->Move(move))
            if (Selectable* next = Neighbour(focus, move)) focused = next;
    }
    bool submit = in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter) ||
                  in.GetGamepadButtonDown(GamepadButton::A);
    // Read again because the move above may have changed the focus; a submit in the same frame
    // goes to the new control.
    if (submit)
        if (Selectable* f = focused.Get(); f && f->IsInteractable()) f->Submit();
}

// ---- automation ---------------------------------------------------------------------------------

bool UiSystem::ScreenCenter(const GameObject* object, Vector2& out) const {
    UiPlacement p;
    // On failure the output keeps the caller's value.
    if (!object || !UiPlacement::Find(*object, p)) return false;
    out = p.ScreenBounds().Center();
    return true;
}

bool UiSystem::Click(GameObject* object) {
    if (!object) {
        Log::Error("click: no such object");
        return false;
    }
    if (!object->ActiveInHierarchy()) {
        Log::Error("click: '", object->GetName(), "' is not active");
        return false;
    }
    // The object may be a label inside a button, so the click goes to the nearest control at or
    // above it. No hit test is made: of the things that could cover it, only a modal canvas is
    // checked.
    Selectable* target = ControlOf(object);
    if (!target) {
        Log::Error("click: '", object->GetName(), "' has no button, toggle or slider");
        return false;
    }
    if (!target->IsInteractable()) {
        Log::Error("click: '", target->gameObject->GetName(), "' is not interactable");
        return false;
    }
    if (OutsideModal(*target->gameObject)) {
        Log::Error("click: '", target->gameObject->GetName(), "' is covered by '",
                   Modal()->gameObject->GetName(), "'");
        return false;
    }
    Vector2 at(0.f);
    // Without a canvas above it, the control is still pressed, at (0, 0).
    ScreenCenter(target->gameObject, at);
    // Each step can run listeners that destroy the control, so it is tested before every further
    // use.
    Ref<Selectable> alive(target);
    target->BeginPress(at);
    if (alive) target->EndPress();
    if (alive && target->IsInteractable()) target->Click();
    // Reports that the press was delivered, even if the control vanished or was disabled before
    // the click itself.
    return true;
}

bool UiSystem::Click(const std::string& objectPath) {
    // With no engine the lookup counts as a failed search and logs the same error.
    GameObject* object = engine ? engine->FindObject(objectPath) : nullptr;
    if (!object) {
        Log::Error("click: no active object at '", objectPath, "'");
        return false;
    }
    return Click(object);
}
