#pragma once
// The 2D layer drawn over the 3D scene: the interface fills it every frame in screen pixels
// (origin at the top-left corner, y down), the rendering backend draws it in order.

#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OverlayVertex {
    float x, y; // screen pixels
    float u, v; // texture coordinates, 0..1
    uint8_t r, g, b, a;
};

struct OverlayCommand {
    std::shared_ptr<Texture> texture; // never null: Texture::White() for flat colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // Scissor rectangle in screen pixels; width 0 means no clipping.
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

class OverlayList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    // Adds a textured quad given by its four corners (top-left, top-right, bottom-right,
    // bottom-left); consecutive quads with the same texture and clip share one command.
    void AddQuad(const std::shared_ptr<Texture>& texture, const OverlayVertex corners[4], int clipX = 0,
                 int clipY = 0, int clipW = 0, int clipH = 0);
    // Adds everything `other` holds after what this list holds, as if its quads were added one by one.
    void Append(const OverlayList& other);
    const std::vector<OverlayVertex>& Vertices() const { return vertices; }
    const std::vector<uint32_t>& Indices() const { return indices; }
    const std::vector<OverlayCommand>& Commands() const { return commands; }

private:
    std::vector<OverlayVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<OverlayCommand> commands;
};
