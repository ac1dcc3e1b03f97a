/*
 * Collects quads as shared vertex and index arrays plus commands, each covering a run of indices
 * with one texture and clip rectangle. Both methods extend the last command when they can, which
 * saves draws while keeping the order.
 */
#include "platform/render/Overlay.h"

void OverlayList::AddQuad(const std::shared_ptr<Texture>& texture, const OverlayVertex corners[4], int clipX,
                          int clipY, int clipW, int clipH) {
    // Null is replaced before the comparison below, so untextured quads can share a command.
    const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
    uint32_t base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i)
        vertices.push_back(corners[i]);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    if (!commands.empty()) {
        OverlayCommand& last = commands.back();
        if (last.texture == tex && last.clipX == clipX && last.clipY == clipY && last.clipW == clipW &&
            last.clipH == clipH) {
            last.indexCount += 6;
            return;
        }
    }
    OverlayCommand cmd;
    cmd.texture = tex;
    // The six indices are already in the array, so the command starts six before its end.
    cmd.firstIndex = static_cast<uint32_t>(indices.size() - 6);
    cmd.indexCount = 6;
    cmd.clipX = clipX;
    cmd.clipY = clipY;
    cmd.clipW = clipW;
    cmd.clipH = clipH;
    commands.push_back(std::move(cmd));
}

void OverlayList::Append(const OverlayList& other) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // Index values move by the vertices already here, while a command's firstIndex moves by the
    // indices already here.
    for (uint32_t i : other.indices)
        indices.push_back(base + i);
    for (const OverlayCommand& c : other.commands) {
        // The first command may carry on this list's last one, as AddQuad would have it.
        if (!commands.empty()) {
            OverlayCommand& last = commands.back();
            // Besides equal state, the ranges must touch: a last command covering 0 to 11 can only
            // absorb one that starts at 12.
            if (last.texture == c.texture && last.clipX == c.clipX && last.clipY == c.clipY &&
                last.clipW == c.clipW && last.clipH == c.clipH &&
                last.firstIndex + last.indexCount == firstIndex + c.firstIndex) {
                last.indexCount += c.indexCount;
                continue;
            }
        }
        OverlayCommand moved = c;
        moved.firstIndex += firstIndex;
        commands.push_back(std::move(moved));
    }
}
