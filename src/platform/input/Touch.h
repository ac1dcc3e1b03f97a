#pragma once
// One finger on the screen, in screen pixels (top-left origin, y down).

#include "platform/engine/MathTypes.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0; // small number, stable while the finger stays down
    Vector2 position{0.f};
    Vector2 deltaPosition{0.f}; // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};
