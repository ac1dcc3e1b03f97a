#pragma once
// The GPU copies of textures, uploaded on first use and again when a texture's version
// changes, freed after the last owner let the texture go.

#include "platform/render/Texture.h"

#include <memory>
#include <unordered_map>

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for `texture` (mipmapped), up to date.
    unsigned Prepare(const std::shared_ptr<Texture>& texture);
    void Collect();
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        unsigned handle = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture> owner;
    };
    std::unordered_map<uint64_t, Entry> entries;
};
