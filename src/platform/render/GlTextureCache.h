#pragma once
// The GPU copies of textures, uploaded on first use and again when a texture's version
// changes, freed after the last owner let the texture go. Alpha8 textures live on the GPU as
// one red channel that samples as (1, 1, 1, red), so shaders see white with that alpha.

#include "platform/render/Texture.h"

#include <memory>
#include <unordered_map>

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture for `texture`, up to date; with mipmaps only when asked for (pictures
    // drawn near 1:1, like the overlay's, need none).
    unsigned Prepare(const std::shared_ptr<Texture>& texture, bool mipmapped);
    void Collect();
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        unsigned handle = 0;
        uint64_t version = 0;
        int width = 0, height = 0; // of the storage, 0 before the first upload
        TextureFormat format = TextureFormat::Rgba8;
        bool mipmapped = false;
        std::weak_ptr<Texture> owner;
    };
    std::unordered_map<uint64_t, Entry> entries;
};
