/*
 * Replays a laid-out RenderFrame through OpenGL. DrawFrame sends the instance matrices and
 * billboard vertices to shared buffers first, then DrawPass walks each camera's slice of the batch
 * list, and DrawOverlay finishes at window resolution. passesDrawn, boundTexture and boundSampler
 * remember what GL already holds, so that repeated state is not sent again. A backend is usable
 * only after Create has opened the window and Init has succeeded, because the GL calls need that
 * window's context.
 */
#include "platform/render/GlBackend.h"

#include "platform/log/Log.h"
#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

// Sections: creation · buffers · frame · passes · batches · overlay · read-back

namespace {

// The fog uniform of the lit and billboard programs: start, 1 / (end - start), on.
void SetFog(int location, const CameraPass& pass) {
    // The shader gets the reciprocal of the fog's length: start 20 and end 70 give 1 / 50 = 0.02.
    // The floor of 1e-3 keeps the divisor positive when the end equals or precedes the start.
    glUniform3f(location, pass.fogStart, 1.f / std::max(pass.fogEnd - pass.fogStart, 1e-3f),
                pass.fog ? 1.f : 0.f);
}

} // namespace

// ---- creation -----------------------------------------------------------------------------------

std::unique_ptr<GlBackend> GlBackend::Create(const RendererOptions& options, std::string& why) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    backend->window = GlWindow::Open(options, why);
    if (!backend->window) return nullptr;
    if (!backend->Init(why)) return nullptr;
    std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Plain("render: OpenGL ", reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ", renderer);
    // A software rasteriser bins a whole frame on this thread before its worker threads draw
    // it; handing it the frame in slices lets them draw one slice while the next is binned.
    // GPUs (tiled ones above all) are better left to flush on their own.
    if (renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos)
        backend->flushTriangles = 4000;
    return backend;
}

bool GlBackend::BuildLit(LitProgram& l, const ShaderSource& source, std::string& why) {
    if (!l.program.Build(source, why)) return false;
    l.viewProjection = l.program.Uniform("uViewProjection");
    l.viewDepth = l.program.Uniform("uViewDepth");
    l.material = l.program.Uniform("uMaterial");
    l.towardLight = l.program.Uniform("uTowardLight");
    l.lightColor = l.program.Uniform("uLightColor");
    l.ambient = l.program.Uniform("uAmbient");
    l.fog = l.program.Uniform("uFog");
    l.fogColor = l.program.Uniform("uFogColor");
    l.texture = l.program.Uniform("uTexture");
    return true;
}

// The outcome is kept in litTexturedBuild, so a failed build is neither retried nor logged again;
// DrawBatches gets null and skips the batches of textured materials.
GlBackend::LitProgram* GlBackend::TexturedProgram() {
    if (litTexturedBuild == Build::NotTried) {
        std::string why;
        litTexturedBuild = BuildLit(litTextured, GlShaders::LitTextured(), why) ? Build::Done : Build::Failed;
        if (litTexturedBuild == Build::Failed) Log::Error("render: ", why, "; textured meshes are not drawn");
    }
    return litTexturedBuild == Build::Done ? &litTextured : nullptr;
}

bool GlBackend::BillboardReady() {
    if (billboardBuild == Build::NotTried) {
        std::string why;
        billboardBuild = billboard.Build(GlShaders::Billboard(), why) ? Build::Done : Build::Failed;
        if (billboardBuild == Build::Failed) {
            Log::Error("render: ", why, "; glows and particles are not drawn");
            return false;
        }
        billboardUniform = {billboard.Uniform("uViewProjection"), billboard.Uniform("uViewDepth"),
                            billboard.Uniform("uFog")};
        // Billboards: a vertex buffer refilled every frame over a fixed quad index pattern.
        glGenVertexArrays(1, &billboardVao);
        glGenBuffers(1, &billboardVbo);
        glGenBuffers(1, &billboardIbo);
        glBindVertexArray(billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, billboardVbo);
        const int bStride = sizeof(BillboardVertex);
        GlMeshCache::FloatAttribute(0, 3, bStride, offsetof(BillboardVertex, position));
        GlMeshCache::FloatAttribute(1, 2, bStride, offsetof(BillboardVertex, uv));
        GlMeshCache::ColorAttribute(2, bStride, offsetof(BillboardVertex, r));
        // Each quad is four vertices and two triangles sharing the diagonal 0-2: quad 1 gets
        // indices 4, 5, 6, 4, 6, 7. The pattern covers 16384 quads, or 98304 indices, so a frame
        // must not hold more quads than that.
        std::vector<uint32_t> quadIndices;
        quadIndices.reserve(FrameBuilder::MaxBillboardQuads * 6);
        for (uint32_t q = 0; q < FrameBuilder::MaxBillboardQuads; ++q)
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                quadIndices.push_back(q * 4 + i);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, billboardIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint32_t)),
                     quadIndices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
    }
    return billboardBuild == Build::Done;
}

bool GlBackend::Init(std::string& why) {
    // The plain lit program and the overlay's are built now, so that a driver that cannot run
    // them leaves the game headless instead of blank.
    if (!BuildLit(lit, GlShaders::Lit(), why) || !overlay.Build(GlShaders::Overlay(), why)) return false;
    overlayUniform = {overlay.Uniform("uScreenSize"), overlay.Uniform("uTexture")};

    glGenSamplers(4, samplers);
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int linear = 0; linear < 2; ++linear) {
            // Index 3, repeating and linear, is the one sampler that reads mipmaps. BindTexture
            // uses the same index formula and asks for mipmaps in just that case, since a texture
            // without its full chain counts as incomplete under such a filter.
            GLuint s = samplers[repeat * 2 + linear];
            GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
            // Scenery textures shrink with distance (mipmaps); the overlay is drawn near 1:1.
            GLint minify = linear ? (repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR) : GL_NEAREST;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minify);
        }

    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glGenBuffers(1, &overlayIbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
    const int oStride = sizeof(OverlayVertex);
    GlMeshCache::FloatAttribute(0, 2, oStride, offsetof(OverlayVertex, x));
    GlMeshCache::FloatAttribute(1, 2, oStride, offsetof(OverlayVertex, u));
    GlMeshCache::ColorAttribute(2, oStride, offsetof(OverlayVertex, r));
    glBindVertexArray(0);

    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        why = "OpenGL set-up failed with error " + std::to_string(error);
        return false;
    }
    return true;
}

GlBackend::~GlBackend() {
    // Without a window there is no context to delete from. Names that were never generated, such
    // as the billboard's in a scene without glows, are still 0, which the glDelete calls ignore.
    if (!window) return;
    if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
    if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    GLuint vaos[] = {billboardVao, overlayVao};
    glDeleteVertexArrays(2, vaos);
    GLuint buffers[] = {instanceBuffer, billboardVbo, billboardIbo, overlayVbo, overlayIbo};
    glDeleteBuffers(5, buffers);
    glDeleteSamplers(4, samplers);
    // The caches and programs free their GL objects before the window (declared after it).
}

// ---- buffers ------------------------------------------------------------------------------------

void GlBackend::Upload(unsigned buffer, size_t& capacity, const void* data, size_t bytes, unsigned target) {
    glBindBuffer(target, buffer);
    // Growth adds half as much again, so a slowly growing frame does not raise the size each time:
    // 10000 bytes give a capacity of 15000, 1000 bytes the minimum of 4096. The capacity never
    // shrinks.
    if (bytes > capacity) capacity = std::max(bytes + bytes / 2, static_cast<size_t>(4096));
    // A fresh store every time: last frame's is orphaned, not waited for.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Returns early while the size is unchanged and then leaves the framebuffer binding alone, so
// DrawFrame binds the target itself afterwards. On a new size the same names get new storage and
// the old contents are lost.
void GlBackend::PrepareSceneTarget(int width, int height) {
    if (sceneFbo && width == sceneWidth && height == sceneHeight) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render: the ", width, "x", height, " scene framebuffer is incomplete");
    sceneWidth = width;
    sceneHeight = height;
}

// ---- frame --------------------------------------------------------------------------------------

void GlBackend::BeginFrame() {
    window->BeginFrame();
}

void GlBackend::DrawFrame(const RenderFrame& frame) {
    int width = window->DrawableWidth(), height = window->DrawableHeight();
    // The scene's size follows the window: the frame may have been laid out for a size that
    // changed since.
    float sx = static_cast<float>(frame.renderWidth) / static_cast<float>(frame.width);
    float sy = static_cast<float>(frame.renderHeight) / static_cast<float>(frame.height);
    // A frame laid out at 1280x720 and rendered at 640x360 has scale 0.5, so a window now
    // 1920x1080 gets a 960x540 scene. Adding 0.5 rounds to the nearest pixel, and max prevents an
    // empty target.
    int sceneW = std::max(1, static_cast<int>(static_cast<float>(width) * sx + 0.5f));
    int sceneH = std::max(1, static_cast<int>(static_cast<float>(height) * sy + 0.5f));
    bool scaled = sceneW != width || sceneH != height;
    if (scaled) PrepareSceneTarget(sceneW, sceneH);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo : 0);

    Upload(instanceBuffer, instanceCapacity, frame.instances.data(), frame.instances.size() * sizeof(Matrix4),
           GL_ARRAY_BUFFER);
    if (!frame.billboards.empty() && BillboardReady())
        Upload(billboardVbo, billboardCapacity, frame.billboards.data(),
               frame.billboards.size() * sizeof(BillboardVertex), GL_ARRAY_BUFFER);

    // With no camera nothing else clears the target, and the overlay would be drawn over whatever
    // the buffer held before.
    if (frame.passes.empty()) {
        glViewport(0, 0, sceneW, sceneH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : frame.passes)
        DrawPass(frame, pass, sceneW, sceneH);

    // The stretch comes before the overlay, which therefore keeps the window's full resolution. A
    // blit obeys the scissor test, which DrawPass has switched off by now.
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    DrawOverlay(frame);

    // Both caches are swept on frames 300, 600 and so on, after the draws, so that no entry goes
    // while the frame is still using it.
    if (++framesDrawn % 300 == 0) {
        meshes.Collect();
        textures.Collect();
    }
    if (!glErrorReported) {
        GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            Log::Error("render: OpenGL error ", error, " in frame ", framesDrawn);
            glErrorReported = true;
        }
    }
}

void GlBackend::Present() {
    window->Swap();
}

// ---- passes -------------------------------------------------------------------------------------

void GlBackend::DrawPass(const RenderFrame& frame, const CameraPass& pass, int targetWidth,
                         int targetHeight) {
    // The rectangle is in fractions of the target, measured from the bottom left as GL does: x 0.5
    // and width 0.5 on a target 1280 wide give pixels 640 to 1279.
    int x = static_cast<int>(pass.rect.x * static_cast<float>(targetWidth));
    int y = static_cast<int>(pass.rect.y * static_cast<float>(targetHeight));
    int w = std::max(1, static_cast<int>(pass.rect.z * static_cast<float>(targetWidth)));
    int h = std::max(1, static_cast<int>(pass.rect.w * static_cast<float>(targetHeight)));
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it one camera's clear would
    // wipe the views of the others.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The depth mask applies to clears as well: with writes off, glClear would leave the old
    // depths in place.
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
    case CameraClear::Sky:
    case CameraClear::SolidColor:
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the colours of earlier passes while letting this camera's draws cover them whatever
    // their depth.
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }
    glDisable(GL_SCISSOR_TEST);

    ++passesDrawn; // the programs take this pass's uniforms when first used in it
    glActiveTexture(GL_TEXTURE0);
    boundTexture = 0;
    boundSampler = 0;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // front faces wind outward in a left-handed view
    glDisable(GL_BLEND);
    DrawBatches(frame, pass, pass.firstBatch, pass.opaqueBatchCount, false);

    // See-through draws are still tested against the opaque depths but write none, so a near pane
    // does not cut out a surface drawn after it. Their blended result depends on the order of the
    // batch list, which is kept as given.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    DrawBatches(frame, pass, pass.firstBatch + pass.opaqueBatchCount, pass.transparentBatchCount, true);

    // Depth writes are still off, so glows are hidden by opaque surfaces but not by one another.
    // Adding light gives the same sum in either order, so the quads need no sorting.
    if (pass.billboardQuadCount > 0 && BillboardReady()) {
        billboard.Use();
        glUniformMatrix4fv(billboardUniform.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
        glUniform4fv(billboardUniform.viewDepth, 1, glm::value_ptr(pass.viewDepth));
        SetFog(billboardUniform.fog, pass);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_ONE, GL_ONE); // the shader premultiplies
        glBindVertexArray(billboardVao);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(pass.billboardQuadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(pass.firstBillboardQuad) * 6 * sizeof(uint32_t)));
    }
    // Restored because a frame without passes clears depth in DrawFrame without setting the mask
    // itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// ---- batches ------------------------------------------------------------------------------------

void GlBackend::SetPassUniforms(LitProgram& l, const RenderFrame& frame, const CameraPass& pass) {
    const SceneLighting& light = frame.lighting;
    // The stamp lets DrawBatches send these values once per program and pass. The glUniform calls
    // act on the program in use, so Use has to come before them.
    l.uniformsPass = passesDrawn;
    l.program.Use();
    glUniformMatrix4fv(l.viewProjection, 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform4fv(l.viewDepth, 1, glm::value_ptr(pass.viewDepth));
    glUniform3f(l.towardLight, light.towardLight.x, light.towardLight.y, light.towardLight.z);
    glUniform3f(l.lightColor, light.lightColor.r, light.lightColor.g, light.lightColor.b);
    glUniform3f(l.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    SetFog(l.fog, pass);
    glUniform3f(l.fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b);
    if (l.texture >= 0) glUniform1i(l.texture, 0);
}

void GlBackend::BindTexture(const std::shared_ptr<Texture>& texture, bool repeat) {
    const std::shared_ptr<Texture>& t = texture ? texture : Texture::White();
    // Only the scenery's sampler reads smaller levels (see Init).
    bool mipmapped = repeat && t->filterLinear;
    GLuint handle = textures.Prepare(t, mipmapped);
    // Handle 0 means there is nothing to bind for this texture; the white one takes its place,
    // still with the sampler chosen for the wanted texture's filter.
    if (!handle) handle = textures.Prepare(Texture::White(), mipmapped);
    GLuint sampler = samplers[(repeat ? 2 : 0) + (t->filterLinear ? 1 : 0)];
    if (handle != boundTexture) {
        glBindTexture(GL_TEXTURE_2D, handle);
        boundTexture = handle;
    }
    if (sampler != boundSampler) {
        glBindSampler(0, sampler);
        boundSampler = sampler;
    }
}

void GlBackend::DrawBatches(const RenderFrame& frame, const CameraPass& pass, uint32_t first, uint32_t count,
                            bool blended) {
    // These start unset in each call, so the see-through list selects its program, material and
    // blend function again even if its first material was the last of the opaque list.
    const Material* current = nullptr;
    LitProgram* program = nullptr;
    bool drawable = false; // the current material's program could be built
    BlendMode blend = BlendMode::Opaque;
    for (uint32_t i = first; i < first + count; ++i) {
        const DrawBatch& b = frame.batches[i];
        // May upload the mesh and bind its vertex array on the way; 0 marks a mesh that failed
        // validation. Skipping it before `current` changes keeps the comparison with the material
        // last sent correct.
        GLuint vao = meshes.Prepare(*b.mesh, instanceBuffer);
        if (!vao) continue;
        if (b.material != current) {
            current = b.material;
            LitProgram* wanted = current->GetTexture() ? TexturedProgram() : &lit;
            drawable = wanted != nullptr;
            // `current` is already set, so further batches of this material pass over this block
            // and are dropped by the second `drawable` test.
            if (!drawable) continue;
            // A program new to this pass gets its view and light values, one already set up is
            // only switched to, and the one in use needs nothing. Uniforms belong to a program, so
            // the material must be sent after a switch; it is, because the program changes only
            // along with the material.
            if (wanted->uniformsPass != passesDrawn) {
                SetPassUniforms(*wanted, frame, pass); // also makes it current
                program = wanted;
            } else if (wanted != program) {
                program = wanted;
                program->program.Use();
            }
            const Color& c = current->GetColor();
            // The emission's alpha acts as its strength: (1, 0.5, 0) with alpha 0.5 is sent as
            // (0.5, 0.25, 0).
            const Color& e = current->GetEmission();
            // The one upload of the draw: colour, emission, switches.
            const float values[12] = {c.r,
                                      c.g,
                                      c.b,
                                      c.a,
                                      e.r * e.a,
                                      e.g * e.a,
                                      e.b * e.a,
                                      0,
                                      current->IsUnlit() ? 1.f : 0.f,
                                      current->UsesFog() ? 1.f : 0.f,
                                      0,
                                      0};
            glUniform4fv(program->material, 3, values);
            if (current->GetTexture()) BindTexture(current->GetTexture(), true);
            // `blend` begins as Opaque, so the first material with another mode sets the function,
            // and later ones do so only on a change. The opaque list skips this, as GL_BLEND is
            // off for it.
            if (blended && current->GetBlendMode() != blend) {
                blend = current->GetBlendMode();
                if (blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        if (!drawable) continue;
        // The vertex array has to be bound first, because BindInstances changes attribute pointers
        // stored in it. OpenGL 3.3 core has no base-instance draw, so moving those pointers is
        // what selects the batch's matrices.
        glBindVertexArray(vao);
        GlMeshCache::BindInstances(instanceBuffer, b.firstInstance);
        glDrawElementsInstanced(
            GL_TRIANGLES, static_cast<GLsizei>(b.range.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<size_t>(b.range.firstIndex) * sizeof(uint32_t)),
            static_cast<GLsizei>(b.instanceCount));
        // The count runs on across batches, passes and frames. With a limit of 4000, batches of
        // 100 cubes at 36 indices add 1200 triangles each, so the fourth reaches 4800, flushes and
        // restarts from 0. A limit of 0 turns this off.
        if (flushTriangles > 0) {
            trianglesSinceFlush += static_cast<long>(b.instanceCount) * (b.range.indexCount / 3);
            if (trianglesSinceFlush >= flushTriangles) {
                glFlush();
                trianglesSinceFlush = 0;
            }
        }
    }
}

// ---- overlay ------------------------------------------------------------------------------------

void GlBackend::DrawOverlay(const RenderFrame& frame) {
    if (!frame.overlay || frame.overlay->Commands().empty()) return;
    const OverlayList& list = *frame.overlay;
    int width = window->DrawableWidth(), height = window->DrawableHeight();
    // Overlay pixels are Screen pixels; they match the drawable unless it changed this frame.
    float sx = static_cast<float>(width) / static_cast<float>(frame.width);
    float sy = static_cast<float>(height) / static_cast<float>(frame.height);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Separate alpha factors keep an opaque target opaque: source alpha 0.5 over 1 gives 0.5 + 1 x
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlay.Use();
    // The shader gets the size the overlay was laid out for, not the drawable's; the viewport does
    // the stretching. Scissor boxes are in drawable pixels, which is why they are scaled by sx and
    // sy below.
    glUniform2f(overlayUniform.screenSize, static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(overlayUniform.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    boundTexture = 0;
    boundSampler = 0;
    // Bound before the uploads because binding overlayIbo is recorded in the vertex array in use
    // at that moment, and the draws below take their indices from there.
    glBindVertexArray(overlayVao);
    Upload(overlayVbo, overlayVertexCapacity, list.Vertices().data(),
           list.Vertices().size() * sizeof(OverlayVertex), GL_ARRAY_BUFFER);
    Upload(overlayIbo, overlayIndexCapacity, list.Indices().data(), list.Indices().size() * sizeof(uint32_t),
           GL_ELEMENT_ARRAY_BUFFER);
    size_t indexCount = list.Indices().size();
    for (const OverlayCommand& cmd : list.Commands()) {
        // An index range that is empty or runs past the uploaded list is skipped, so a draw cannot
        // read beyond the buffer.
        if (cmd.indexCount == 0 || static_cast<size_t>(cmd.firstIndex) + cmd.indexCount > indexCount)
            continue;
        // A width of 0 or less means no clipping at all, while a positive width without height
        // hides the whole command.
        if (cmd.clipW > 0) {
            if (cmd.clipH <= 0) continue; // clipped away entirely
            // GL counts scissor rows from the bottom.
            int x = static_cast<int>(static_cast<float>(cmd.clipX) * sx);
            // In a frame 720 high, a clip at y 10 and 100 high ends 110 below the top, which is
            // row 610 from the bottom.
            int y = static_cast<int>(static_cast<float>(frame.height - cmd.clipY - cmd.clipH) * sy);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, static_cast<int>(static_cast<float>(cmd.clipW) * sx + 0.5f),
                      static_cast<int>(static_cast<float>(cmd.clipH) * sy + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        BindTexture(cmd.texture, false);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
    // Left on, the scissor would also cut the clear and the blit of a following frame that has no
    // passes.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// ---- read-back ----------------------------------------------------------------------------------

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    width = window->DrawableWidth();
    height = window->DrawableHeight();
    if (width <= 0 || height <= 0) return false;
    size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Has to happen after DrawFrame and before Present, as the back buffer's contents are
    // undefined once it has been swapped.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads the bottom row first: turned over in place.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y) * row),
                         rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(y + 1) * row),
                         rgba.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row));
    return glGetError() == GL_NO_ERROR;
}
