#pragma once
// A small motion for interface pieces, started by an animator trigger on the same object (by
// default "Animate") or by the "Animate" or "Play" operation (so a broadcast "Animate" message
// starts it too):
//   Pulse   — the scale swells to `popScale` and back;
//   PopIn   — the scale grows from nothing with a little overshoot;
//   SlideIn — the piece slides from `slideFrom` (an offset from its place) into its place;
//   Custom  — `onProgress` gets the eased progress 0..1 each frame (for colours, fills, …).
// The piece's resting place and scale are taken when a tween starts; when it ends, or when the
// piece is hidden mid-way, it is put back exactly there.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/MathTypes.h"

#include <functional>
#include <string>

class Tween : public Component {
    PR_COMPONENT(Tween, Component)
public:
    enum class Kind { Pulse, PopIn, SlideIn, Custom };
    Kind kind = Kind::Pulse;
    std::string trigger = "Animate";
    float duration = 0.35f; // seconds
    float popScale = 1.2f;
    Vector3 slideFrom{-600.f, 0.f, 0.f}; // local units from the resting place
    bool unscaledTime = true;            // keeps running while the game is paused
    std::function<void(float)> onProgress;
    Event<> finished;

    // Starts from the beginning (again, when it already plays).
    void Play();
    // Jumps to the end: the piece at rest.
    void Finish();
    bool IsPlaying() const { return playing; }
    float Progress() const;
    // The animation system moves it on each frame.
    void Advance(float seconds);

    void OnDisable() override;

private:
    void Apply(float t);

    bool playing = false;
    float elapsed = 0;
    Vector3 restPosition{0.f};
    Vector3 restScale{1.f};
};
