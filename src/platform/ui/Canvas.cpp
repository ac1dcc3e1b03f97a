/*
 * Works out how many pixels a canvas unit takes and where a canvas stands among the others. Scale
 * and size are computed from the current screen at each call, so a resize needs no refresh. The
 * serial stays 0 until Awake draws one from a shared counter.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

PR_DESCRIBE(Canvas) {}

static std::atomic<uint64_t> nextCanvasSerial{1};

void Canvas::Awake() {
    serial = nextCanvasSerial++;
    gameObject->GetEngine().System<UiSystem>().Register(
        this); // the interface comes alive with its first canvas
}

float Canvas::ScaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.f;
    float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // Blending logarithms makes opposite stretches cancel out: at 2560 × 360 against 1280 × 720,
    // logW is 1 and logH is -1, so a match of 0.5 gives scale 1.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::IsRoot() const {
    const GameObject* parent = gameObject ? gameObject->Parent() : nullptr;
    return !parent || !parent->GetComponentInParent<Canvas>();
}
