/*
 * Reduces an overlay list to the bounding box of its vertices and a quad count at six indices to a
 * quad; a list without vertices gives a default rectangle, not inverted bounds.
 */
#pragma once
// Reads back what the interface put into the overlay.

#include "platform/render/Overlay.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

inline UiRect VertexBounds(const OverlayList& list) {
    if (list.Vertices().empty()) return {};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const OverlayVertex& v : list.Vertices()) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

inline size_t QuadCount(const OverlayList& list) {
    return list.Indices().size() / 6;
}
