// The shaders must stay within GLSL ES 3.00 as well as GLSL 3.30 core, so that a phone build
// can use them unchanged. glslangValidator (glslang-tools) checks both.

#include "platform/render/GlShaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

TEST(ShaderSourceTest, EveryShaderCompilesAsDesktopAndAsEs) {
    if (std::system("command -v glslangValidator > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "glslangValidator is not installed (apt-get install glslang-tools)";
    auto dir = std::filesystem::temp_directory_path() / ("pr_shaders_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const ShaderSource* s : GlShaders::All())
        for (bool es : {false, true})
            for (bool fragment : {false, true}) {
                auto file =
                    dir / (std::string(s->name) + (es ? "_es" : "_desktop") + (fragment ? ".frag" : ".vert"));
                std::ofstream(file) << GlShaders::Compose(*s, fragment, es);
                std::string command =
                    "glslangValidator " + file.string() + " > " + file.string() + ".log 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0) << file << ":\n"
                                                           << std::ifstream(file.string() + ".log").rdbuf();
            }
    std::filesystem::remove_all(dir);
}

} // namespace
