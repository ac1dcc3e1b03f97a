#pragma once
// The GLSL of the GL backend. Each program is written once, in the common ground of GLSL 3.30
// core and GLSL ES 3.00 (explicit attribute locations, in/out, texture(), one output), and gets
// its version line when compiled: desktop today, ES for a phone build.

#include <string>
#include <vector>

struct ShaderSource {
    const char* name;
    const char* defines; // lines put before the body (variants of one program)
    const char* vertex;
    const char* fragment;
};

class GlShaders {
public:
    // Lit, fogged meshes drawn as instances (model matrix per instance), without and with a
    // texture.
    static const ShaderSource& Lit();
    static const ShaderSource& LitTextured();
    // Additive, soft round billboards (particles, lamp glows).
    static const ShaderSource& Billboard();
    // The interface overlay in window pixels.
    static const ShaderSource& Overlay();
    static const std::vector<const ShaderSource*>& All();
    // A full stage: the version line for desktop or ES, the variant's defines, then the body.
    static std::string Compose(const ShaderSource& source, bool fragment, bool es);
};
