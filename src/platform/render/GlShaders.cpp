/*
 * Holds the shader bodies and puts complete stages together from them. The accessors pair a vertex
 * and a fragment body under a name, and Compose adds the version line, the default precision and
 * the variant's defines. The two lit variants share their bodies, so a change to either body
 * reaches both. Names and types passed from vertex to fragment stage must stay matched, or the
 * program will not link.
 */
#include "platform/render/GlShaders.h"

namespace {

// Lighting is worked out per vertex: the scenery is flat-faced, and the software rasteriser of
// test machines pays for every instruction per pixel. Fog uses the depth along the view axis,
// which varies linearly across a triangle, so long road pieces fog correctly.
const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;

uniform mat4 uViewProjection;
uniform vec4 uViewDepth; // the view axis and its offset: depth = dot(world, xyz) + w
// [0] colour, [1] emission, [2] x: unlit, y: fogged
uniform vec4 uMaterial[3];
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;

out vec4 vColor;
out float vDepth;
#ifdef TEXTURED
out vec2 vUv;
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose keeps normals upright under uneven scale.
    vec3 n = normalize(transpose(inverse(mat3(model))) * aNormal);
    float diffuse = max(dot(n, uTowardLight), 0.0);
    // A little light from the sky on faces turned away from the sun.
    vec3 lit = uAmbient * (0.75 + 0.25 * n.y) + uLightColor * diffuse;
    vec4 base = uMaterial[0] * aColor;
    vColor = vec4(mix(base.rgb * lit, base.rgb, uMaterial[2].x), base.a);
    vDepth = dot(world.xyz, uViewDepth.xyz) + uViewDepth.w;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Fog grows linearly with depth: with start 50 and end 250, uFog.y is 0.005, so depth 100 gives
// (100 - 50) * 0.005 = 0.25 of the fog colour. A zero in uFog.z or in the material's fog flag
// cancels it. Emission is added after the texture, so the texture does not tint it.
const char* litFragment = R"(
in vec4 vColor;
in float vDepth;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif

uniform vec4 uMaterial[3];
uniform vec3 uFog; // start, 1 / (end - start), on
uniform vec3 uFogColor;

layout(location = 0) out vec4 fragColor;

void main() {
    vec4 surface = vColor;
#ifdef TEXTURED
    surface *= texture(uTexture, vUv);
#endif
    float f = clamp((vDepth - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z * uMaterial[2].y;
    fragColor = vec4(mix(surface.rgb + uMaterial[1].rgb, uFogColor, f), surface.a);
}
)";

// Positions arrive in world space, so there is no model matrix. Fog lowers alpha instead of mixing
// in the fog colour, because an additive sprite would otherwise brighten the fog behind it. With
// fog on, f = 0.5 turns alpha 0.8 into 0.4.
const char* billboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec4 uViewDepth;
uniform vec3 uFog;

out vec2 vUv;
out vec4 vColor;

void main() {
    float f = clamp((dot(aPosition, uViewDepth.xyz) + uViewDepth.w - uFog.x) * uFog.y, 0.0, 1.0);
    vUv = aUv;
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - f * uFog.z));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The distance d is 0 at the sprite's centre and 1 at the middle of an edge; corners lie beyond 1
// and come out black. Halfway out, smoothstep gives 0.5, so the squared glow is 0.25. The colour
// leaves already multiplied by alpha, so blending must not multiply it again.
const char* billboardFragment = R"(
in vec2 vUv;
in vec4 vColor;

layout(location = 0) out vec4 fragColor;

void main() {
    float d = length(vUv * 2.0 - 1.0);
    float glow = 1.0 - smoothstep(0.0, 1.0, d);
    float a = vColor.a * glow * glow;
    fragColor = vec4(vColor.rgb * a, a);
}
)";

// In a 1280 x 720 window, pixel (320, 180) becomes (-0.5, 0.5): y is flipped because clip space
// points up.
const char* overlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    // Pixels from the top-left corner to clip space.
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// One shader serves pictures and glyphs alike: Alpha8 textures sample as white with alpha, so the
// vertex colour alone tints the text.
const char* overlayFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace

const ShaderSource& GlShaders::Lit() {
    static const ShaderSource s{"lit", "", litVertex, litFragment};
    return s;
}

// Compose puts the define into both stages, which keeps vUv declared on both sides.
const ShaderSource& GlShaders::LitTextured() {
    static const ShaderSource s{"lit_textured", "#define TEXTURED\n", litVertex, litFragment};
    return s;
}

const ShaderSource& GlShaders::Billboard() {
    static const ShaderSource s{"billboard", "", billboardVertex, billboardFragment};
    return s;
}

const ShaderSource& GlShaders::Overlay() {
    static const ShaderSource s{"overlay", "", overlayVertex, overlayFragment};
    return s;
}

// The pointers stay valid because each accessor returns a function-local static that lives until
// the program exits.
const std::vector<const ShaderSource*>& GlShaders::All() {
    static const std::vector<const ShaderSource*> all{&Lit(), &LitTextured(), &Billboard(), &Overlay()};
    return all;
}

// GLSL wants #version before any other statement, so the bodies must not carry one of their own.
std::string GlShaders::Compose(const ShaderSource& source, bool fragment, bool es) {
    std::string out = es ? "#version 300 es\n" : "#version 330 core\n";
    // ES fragment shaders must name a precision; desktop GLSL accepts and ignores it. High
    // precision because world positions along the endless road grow large.
    out += "precision highp float;\n";
    // The defines go ahead of the body because its #ifdef lines test them.
    out += source.defines;
    out += fragment ? source.fragment : source.vertex;
    return out;
}
