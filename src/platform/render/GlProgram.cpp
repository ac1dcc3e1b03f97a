/*
 * Turns a ShaderSource into a linked GL program. Build has GlShaders::Compose assemble each stage
 * as desktop GLSL, compiles both and links them, stopping at the first failure with the log in
 * `why`. GL calls need a current context, so that context must outlive the object, whose
 * destructor deletes the program.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

namespace {

GLuint CompileStage(GLenum stage, const std::string& text, const char* name, std::string& why) {
    GLuint shader = glCreateShader(stage);
    const char* src = text.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        // The buffer starts zeroed and GL is offered one byte less, so the text is terminated even
        // if nothing is written.
        glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        why =
            std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex shader: " : " fragment shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const ShaderSource& source, std::string& why) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, GlShaders::Compose(source, false, false), source.name, why);
    if (!vs) return false;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, GlShaders::Compose(source, true, false), source.name, why);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion, so the linked program keeps working and both
    // go when it does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        why = std::string(source.name) + " program: " + log;
        glDeleteProgram(program);
        // Back to 0, so the destructor does not delete the same program twice.
        program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(program, name);
}
