#pragma once
// A linked GLSL program and the locations of its uniforms. GL types stay out of this header.

#include "platform/render/GlShaders.h"

#include <string>

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure `why` holds the compiler's log.
    bool Build(const ShaderSource& source, std::string& why);
    void Use() const;
    int Uniform(const char* name) const; // -1 when the program has none of that name
    unsigned Handle() const { return program; }

private:
    unsigned program = 0;
};
