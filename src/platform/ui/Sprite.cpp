/*
 * Makes sprites from a texture or a part of it and converts their pixel rectangle into texture
 * coordinates. Both factories return null without a texture, and the coordinate methods
 * dereference it unchecked, so create sprites through the factories: the constructor checks
 * nothing.
 */
#include "platform/ui/Sprite.h"

#include "platform/log/Log.h"

#include <algorithm>

Sprite::Sprite(std::shared_ptr<Texture> t, float x_, float y_, float w, float h, std::string n)
    : texture(std::move(t)), x(x_), y(y_), width(w), height(h), name(std::move(n)) {}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    if (!texture) {
        Log::Error("sprite '", name, "': no texture");
        return nullptr;
    }
    // Size and name must be read before the pointer is moved into the sprite, which leaves it
    // empty here.
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    if (name.empty()) name = texture->Name();
    return std::make_shared<Sprite>(std::move(texture), 0.f, 0.f, w, h, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float x, float y, float width,
                                       float height, std::string name) {
    if (!texture) {
        Log::Error("sprite '", name, "': no texture");
        return nullptr;
    }
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    // The edges are clamped, not the size: x = -10 with width 50 on a texture 64 wide keeps 0 to
    // 40, a width of 40.
    float x0 = std::clamp(x, 0.f, tw), y0 = std::clamp(y, 0.f, th);
    float x1 = std::clamp(x + width, 0.f, tw), y1 = std::clamp(y + height, 0.f, th);
    // A zero or negative width or height ends up here as well.
    if (x1 <= x0 || y1 <= y0) {
        Log::Error("sprite '", name, "': rectangle ", x, ",", y, " ", width, "x", height,
                   " lies outside its ", tw, "x", th, " texture; showing the whole texture");
        x0 = y0 = 0;
        x1 = tw;
        y1 = th;
    }
    return std::make_shared<Sprite>(std::move(texture), x0, y0, x1 - x0, y1 - y0, std::move(name));
}

// Pixel 16 of a texture 64 wide gives 16 / 64 = 0.25.
Vector2 Sprite::UvTopLeft() const {
    return {x / static_cast<float>(texture->Width()), y / static_cast<float>(texture->Height())};
}

Vector2 Sprite::UvBottomRight() const {
    return {(x + width) / static_cast<float>(texture->Width()),
            (y + height) / static_cast<float>(texture->Height())};
}
