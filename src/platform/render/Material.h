#pragma once
// How a surface looks: a base colour (times the vertex colours and an optional texture), an
// emitted colour that ignores lighting, and how it blends. Materials are shared between
// renderers through shared_ptr: a colour change shows on every renderer that holds it (ask a
// renderer for its own copy with MeshRendererBase::GetMaterialInstance).

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>

enum class BlendMode {
    Opaque,
    Transparent, // alpha-blended see-through: drawn after the opaque scene, far to near
    Additive,    // adds its colour (glows, flames)
};

class Material {
public:
    explicit Material(std::string name = {}, const Color& color = Color::White(),
                      BlendMode mode = BlendMode::Opaque);
    static std::shared_ptr<Material> Create(std::string name, const Color& color,
                                            BlendMode mode = BlendMode::Opaque);
    // An alpha-blended see-through material: `color`'s alpha says how much shows.
    static std::shared_ptr<Material> CreateTransparent(std::string name, const Color& color);
    // A copy with a new identity (the copy's changes do not reach the original).
    std::shared_ptr<Material> Clone() const;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    // Emission adds colour × intensity regardless of light and fog.
    const Color& GetEmission() const { return emission; }
    void SetEmission(const Color& value) { emission = value; }
    BlendMode GetBlendMode() const { return blendMode; }
    void SetBlendMode(BlendMode value) { blendMode = value; }
    bool IsTransparent() const { return blendMode != BlendMode::Opaque; }
    // None means untextured (the white texture).
    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
    // Unlit materials show their colour as it is (signs, sky boards).
    bool IsUnlit() const { return unlit; }
    void SetUnlit(bool value) { unlit = value; }
    // Fog can be switched off per material (the sky, interface props in the world).
    bool UsesFog() const { return fog; }
    void SetFog(bool value) { fog = value; }
    uint64_t Id() const { return id; }

private:
    std::string name;
    Color color;
    Color emission{0, 0, 0, 0};
    BlendMode blendMode;
    std::shared_ptr<Texture> texture;
    bool unlit = false;
    bool fog = true;
    uint64_t id;
};
