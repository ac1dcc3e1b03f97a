#pragma once
// A picture for an image: a texture and the part of it to show (in texture pixels, top-left
// origin). Sprites are shared: several images may show one.

#include "platform/engine/MathTypes.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>

class Sprite {
public:
    // The whole texture; none when the texture is none (logged).
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
    // A part of the texture; the rectangle is clipped to it (a rectangle outside is logged).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float x, float y, float width,
                                          float height, std::string name = {});

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const std::string& Name() const { return name; }
    float X() const { return x; }
    float Y() const { return y; }
    float Width() const { return width; }
    float Height() const { return height; }
    // Texture coordinates of the top-left and bottom-right corners.
    Vector2 UvTopLeft() const;
    Vector2 UvBottomRight() const;

    Sprite(std::shared_ptr<Texture> texture, float x, float y, float width, float height, std::string name);

private:
    std::shared_ptr<Texture> texture;
    float x, y, width, height;
    std::string name;
};
