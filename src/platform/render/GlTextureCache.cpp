/*
 * Keeps one GL texture per Texture id and brings it up to date on request. Prepare compares the
 * stored version with the texture's, then returns the handle, adds mipmaps or uploads the pixels
 * again. Entries hold only weak pointers, so the cache does not keep a texture alive; Collect
 * deletes the GL copies whose owners are gone. Prepare, Collect and the destructor need the GL
 * context current.
 */
#include "platform/render/GlTextureCache.h"

#include "platform/log/Log.h"

#include <epoxy/gl.h>

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : entries)
        if (e.handle) glDeleteTextures(1, &e.handle);
}

unsigned GlTextureCache::Prepare(const std::shared_ptr<Texture>& texture, bool mipmapped) {
    auto [it, added] = entries.try_emplace(texture->Id());
    Entry& e = it->second;
    bool current = !added && e.version == texture->Version();
    // A mipmapped copy also serves callers that did not ask for mipmaps; only the opposite case
    // needs more work.
    if (current && (e.mipmapped || !mipmapped)) return e.handle;
    if (current) { // first drawn shrunk now: add the smaller levels
        glBindTexture(GL_TEXTURE_2D, e.handle);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1000);
        glGenerateMipmap(GL_TEXTURE_2D);
        e.mipmapped = true;
        return e.handle;
    }
    e.owner = texture;
    // Recorded before the size check, so a texture with too few bytes is logged once per version
    // and not on each call.
    e.version = texture->Version();
    size_t need = static_cast<size_t>(texture->Width()) * static_cast<size_t>(texture->Height()) *
                  static_cast<size_t>(texture->BytesPerPixel());
    if (texture->Pixels().size() < need) {
        Log::Error("texture '", texture->Name(), "' holds ", texture->Pixels().size(), " bytes, not ", need,
                   "; it is drawn white");
        return 0;
    }
    bool alpha = texture->Format() == TextureFormat::Alpha8;
    GLenum format = alpha ? GL_RED : GL_RGBA;
    if (!e.handle) glGenTextures(1, &e.handle);
    glBindTexture(GL_TEXTURE_2D, e.handle);
    // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 row 5 pixels wide would
    // be read as 8 bytes and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (e.width == texture->Width() && e.height == texture->Height() && e.format == texture->Format()) {
        // Same storage: a glyph atlas that gained characters is rewritten in place.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), format, GL_UNSIGNED_BYTE,
                        texture->Pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0,
                     format, GL_UNSIGNED_BYTE, texture->Pixels().data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        const GLint identity[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? swizzle : identity);
        e.width = texture->Width();
        e.height = texture->Height();
        e.format = texture->Format();
        e.mipmapped = false;
    }
    // Once mipmapped, a texture stays so while its storage is kept, even if this caller did not
    // ask for it.
    e.mipmapped = e.mipmapped || mipmapped;
    // Without smaller levels the texture is complete for any sampler only with its top level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, e.mipmapped ? 1000 : 0);
    // Smaller levels are not updated by an upload to level 0, so they are rebuilt from the new
    // pixels.
    if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    return e.handle;
}

void GlTextureCache::Collect() {
    // erase returns the next iterator, so the loop advances by hand only when it keeps an entry.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.owner.expired()) {
            if (it->second.handle) glDeleteTextures(1, &it->second.handle);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
