#include "platform/render/GlTextureCache.h"

#include "platform/log/Log.h"

#include <epoxy/gl.h>

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : entries)
        if (e.handle) glDeleteTextures(1, &e.handle);
}

unsigned GlTextureCache::Prepare(const std::shared_ptr<Texture>& texture) {
    auto [it, added] = entries.try_emplace(texture->Id());
    Entry& e = it->second;
    if (!added && e.version == texture->Version()) return e.handle;
    e.owner = texture;
    e.version = texture->Version();
    size_t need = static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) * 4;
    if (texture->Pixels().size() < need) {
        Log::Error("texture '", texture->Name(), "' holds ", texture->Pixels().size(), " bytes, not ", need,
                   "; it is drawn white");
        return 0;
    }
    if (!e.handle) glGenTextures(1, &e.handle);
    glBindTexture(GL_TEXTURE_2D, e.handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    return e.handle;
}

void GlTextureCache::Collect() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            if (it->second.handle) glDeleteTextures(1, &it->second.handle);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
