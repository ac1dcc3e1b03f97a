/*
 * Creates materials, each constructor call taking a fresh id from an atomic counter that starts at
 * 1.
 */
#include "platform/render/Material.h"

#include <atomic>

static std::atomic<uint64_t> nextMaterialId{1};

Material::Material(std::string n, const Color& c, BlendMode mode)
    : name(std::move(n)), color(c), blendMode(mode), id(nextMaterialId++) {}

std::shared_ptr<Material> Material::Create(std::string n, const Color& c, BlendMode mode) {
    return std::make_shared<Material>(std::move(n), c, mode);
}

std::shared_ptr<Material> Material::CreateTransparent(std::string n, const Color& c) {
    return std::make_shared<Material>(std::move(n), c, BlendMode::Transparent);
}

// The constructor supplies the new id; the other fields are copied by hand, so a new field must be
// added here. The texture itself is shared.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(name, color, blendMode);
    copy->emission = emission;
    copy->texture = texture;
    copy->unlit = unlit;
    copy->fog = fog;
    return copy;
}
