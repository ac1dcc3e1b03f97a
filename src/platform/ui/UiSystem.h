#pragma once
// The interface's part of every frame.
//
// BeginFrame (after Input's): the mouse and every finger are hit-tested against the graphics
// of the active canvases, topmost first (later canvases and later siblings over earlier ones,
// children over parents); a press and release over the same control clicks it, a press on a
// slider drags it. Arrows, the d-pad and the left stick move the keyboard focus to the control's
// named neighbour that way, or else to the nearest control in that direction; Enter or A
// presses it, Escape or B raises onBack.
//
// Render: the overlay list is filled with every enabled graphic on an active object under an
// active canvas, in drawing order. When the engine has a Renderer, the interface joins it as an
// overlay painter (by itself, whichever system came first), so the renderer draws it over the
// 3D scene. Asking for Overlay() builds it first if this frame's is not built yet, so the order
// of the systems' Render calls does not matter.

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/render/Overlay.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiPlacement.h"

#include <memory>
#include <string>
#include <vector>

class Canvas;
class Graphic;
class Input;
class Selectable;

class UiSystem : public EngineSystem {
public:
    // Makes sure Input (and the ride controls) exist before it, so they gather first.
    UiSystem();

    // The interface of the running engine, created on first use.
    static UiSystem& Get();

    void BeginFrame() override;
    void Render() override;
    void SceneUnloading() override;

    // This frame's overlay (built on first ask in a frame).
    const OverlayList& Overlay();
    // Adds this frame's overlay to another list (what the renderer's painter does).
    void AppendOverlay(OverlayList& out);
    // Builds the overlay now, from the current state.
    void BuildOverlay();

    FontLibrary& Fonts() { return fonts; }

    // The topmost raycast-target graphic at a screen point, or none.
    Graphic* RaycastGraphic(const Vector2& screen);
    // The control a press at this point would reach (it may not be interactable), or none.
    Selectable* SelectableAt(const Vector2& screen);

    // Keyboard and gamepad focus.
    Selectable* Focused() const;
    void SetFocus(Selectable* selectable);
    // Escape or the gamepad's B.
    Event<> onBack;
    // While false, arrows, the d-pad, the stick, Enter and A leave the focus alone (a ride
    // that steers with the arrows switches it off); back still works.
    bool navigationEnabled = true;

    // A canvas that holds the player alone (a full-screen ad): while it is active, the pointer
    // reaches only its controls, the focus moves only among them, and Escape or B raises
    // onModalBack, with that canvas, instead of onBack. None (the default) leaves every canvas
    // reachable. Modal canvases stack: an ad over the rewards calendar holds the player, and
    // once it lets go (ReleaseModal) the calendar holds them again. SetModal(nullptr) lets go
    // of them all.
    void SetModal(Canvas* canvas);
    void ReleaseModal(const Canvas* canvas);
    // The newest modal canvas that is still there and active, or none.
    Canvas* Modal() const;
    Event<Canvas*> onModalBack;

    // Automation: clicks the control on `object` (or on its nearest ancestor with one) the way
    // the player would, without hit testing; false (with an error logged) when the object is
    // missing or inactive, has no control, or the control is not interactable.
    bool Click(GameObject* object);
    // The same for an object path ("Canvas/Menu/PlayButton"), among active objects.
    bool Click(const std::string& objectPath);
    // The centre of an object's rectangle on screen, for clicks injected through Input.
    bool ScreenCenter(const GameObject* object, Vector2& out) const;

    // Called by Canvas and Selectable when they wake.
    void Register(Canvas* canvas);
    void Register(Selectable* selectable);

private:
    struct DrawItem {
        Graphic* graphic;
        UiPlacement placement;
    };
    struct PointerTrack {
        int id;
        Ref<Selectable> pressed;
    };

    void Collect();
    void Visit(GameObject& object, const UiPlacement& placement);
    void Press(PointerTrack& track, const Vector2& screen);
    void Drag(PointerTrack& track, const Vector2& screen);
    void Release(PointerTrack& track, const Vector2& screen, bool allowClick);
    PointerTrack& Track(int id);
    void HandlePointers(const Input& input);
    void HandleNavigation(const Input& input);
    Selectable* Neighbour(Selectable* from, const Vector2& direction);
    Selectable* FirstNavigable();
    bool Navigable(Selectable* s, Vector2& center) const;

    void AttachToRenderer();
    // Reachable while a modal canvas holds the player: on its object or under it.
    bool OutsideModal(const GameObject& object) const;

    Engine* engine;
    Input* input = nullptr;
    const void* paintingFor = nullptr;                          // the renderer this interface paints for
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // the painter outlives nothing
    FontLibrary fonts;
    OverlayList overlay;
    long builtFrame = -1;

    std::vector<Ref<Canvas>> canvases;
    std::vector<Canvas*> sortedCanvases;
    std::vector<Ref<Selectable>> selectables;
    std::vector<DrawItem> items;

    std::vector<PointerTrack> tracks; // id -1 is the mouse, others are touch ids
    Ref<Selectable> hovered;
    Ref<Selectable> focused;
    std::vector<Ref<Canvas>> modals; // oldest first
    Vector2 stickHeld{0.f};          // the left stick's last direction, for one move per push
};
