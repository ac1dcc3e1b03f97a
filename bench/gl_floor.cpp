// What a window costs before the game puts anything in it: resident memory and frame rate of a
// bare SDL2 + OpenGL 3.3 core window that only clears and swaps, then of the same window once
// the game's own shader programs are built and each has drawn a few triangles. On a software
// rasteriser the second figure is the floor under any ride: the driver's shader compiler and
// code generator stay resident once they have run. A plain command (run it under xvfb-run):
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench/pr_gl_floor [--seconds S]

#include "platform/render/GlProgram.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Clears and swaps for `seconds`, drawing a strip with each program (when there are any) in the
// blend state the game uses for it; returns frames per second.
double Run(SDL_Window* window, const std::vector<const GlProgram*>& programs, double seconds) {
    auto start = std::chrono::steady_clock::now();
    int frames = 0;
    double elapsed = 0;
    while (elapsed < seconds) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.4f, 0.6f, 0.9f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (size_t i = 0; i < programs.size(); ++i) {
            programs[i]->Use();
            if (i == 0) {
                glEnable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 64);
        }
        SDL_GL_SwapWindow(window);
        ++frames;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return frames / elapsed;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "pr_gl_floor: no display (%s); run it under xvfb-run\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("gl floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280,
                                          720, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "pr_gl_floor: no OpenGL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    double fps = Run(window, {}, seconds);
    std::printf("empty window:              %6.1f MiB  %6.0f fps\n", ResidentMiB(), fps);

    // Attributes all from one small buffer of zeros (what is drawn does not matter), and a
    // white texture for the programs that sample one.
    GLuint vao = 0, buffer = 0, texture = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    std::vector<float> zeros(64 * 16, 0.f);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size() * sizeof(float)), zeros.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 0; a < 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const unsigned char white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    {
        GlProgram lit, overlay, billboard;
        std::string why;
        if (!lit.Build(GlShaders::Lit(), why) || !overlay.Build(GlShaders::Overlay(), why) ||
            !billboard.Build(GlShaders::Billboard(), why)) {
            std::fprintf(stderr, "pr_gl_floor: %s\n", why.c_str());
            return 1;
        }
        fps = Run(window, {&lit, &overlay, &billboard}, seconds);
        std::printf("+ the game's shaders drawn: %6.1f MiB  %6.0f fps\n", ResidentMiB(), fps);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
