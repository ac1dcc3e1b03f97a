// The one test that opens a real window: a red box under a sky with an overlay bar, read back
// as a PNG. It runs itself again under xvfb-run (Mesa's software rasteriser); without Xvfb it
// uses the desktop's display, and without either it is skipped.

#include "platform/engine/Engine.h"
#include "platform/engine/Screen.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
extern "C" void __lsan_disable();
#endif

namespace {

const char* UnderXvfb = "PR_RENDER_UNDER_XVFB";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<int, 3> At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

bool Load(const std::string& path, Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 3);
    if (!data) return false;
    out.rgb.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    stbi_image_free(data);
    return true;
}

// Runs this one test again under a virtual X server and reports what it did.
void RunUnderXvfb() {
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    // Mesa's and X's own allocations outlive the process on purpose; leak checks would fail them.
    std::string command = std::string(UnderXvfb) + "=1 ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " +
                          "xvfb-run -a -s '-screen 0 1280x720x24' '" + self + "' --gtest_filter=" + filter +
                          " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    int status = pclose(pipe);
    if (output.find("[  SKIPPED ]") != std::string::npos &&
        output.find("[  PASSED  ] 0") != std::string::npos)
        GTEST_SKIP() << "skipped under Xvfb:\n" << output;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

bool HaveXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

TEST(GlWindowTest, DrawsALitBoxUnderTheSkyWithTheOverlayOnTop) {
    // Under Xvfb wherever it is installed, so that the picture is Mesa's on every machine.
    if (!std::getenv(UnderXvfb)) {
        if (HaveXvfb()) {
            RunUnderXvfb();
            return;
        }
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display and xvfb-run is not installed (apt-get install xvfb xauth)";
#ifdef __SANITIZE_ADDRESS__
        // The desktop's GL driver keeps allocations to the end on purpose.
        __lsan_disable();
#endif
    }
    Engine engine; // a fresh engine: default screen, High quality, default look
    RenderSettings::Active().skyColor = Color(0.2f, 0.4f, 0.9f, 1);
    Renderer& renderer = Renderer::Of(engine);
    RendererOptions options;
    options.windowed = true;
    options.drainEvents = true;
    if (!renderer.Open(options)) {
        if (std::getenv(UnderXvfb)) FAIL() << "Xvfb is running but no GL 3.3 window opened";
        GTEST_SKIP() << "a display exists but no OpenGL 3.3 window can be opened on it";
    }
    EXPECT_STREQ(renderer.BackendName(), "gl");
    EXPECT_NE(renderer.NativeWindow(), nullptr);
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);

    GameObject* camObject = GameObject::Create("Camera");
    camObject->tag = "MainCamera";
    camObject->transform.SetPosition({0, 2, -6});
    camObject->transform.LookAt({0, 0, 0});
    camObject->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform.SetRotation(Math::Euler(50, -30, 0));
    sun->AddComponent<Light>(LightType::Directional, Color::White(), 1.f);
    GameObject* box = GameObject::Create("Box");
    box->transform.SetRotation(Math::Euler(0, 30, 0));
    box->AddComponent<MeshRenderer>(MeshBuilder::Box({2, 2, 2}),
                                    Material::Create("red", Color(0.9f, 0.1f, 0.1f)));
    // A green bar across the top-left corner, clipped to 200 x 40 pixels; then a red quad
    // through a coverage-only picture whose left half is covered and right half clear (it must
    // sample as white with that alpha).
    auto halfCovered = std::make_shared<Texture>(2, 1, "half", TextureFormat::Alpha8);
    halfCovered->SetPixel(1, 0, 0, 0, 0, 0);
    halfCovered->filterLinear = false;
    renderer.AddOverlayPainter([halfCovered](OverlayList& list) {
        OverlayVertex v[4] = {{0, 0, 0, 0, 0, 255, 0, 255},
                              {400, 0, 1, 0, 0, 255, 0, 255},
                              {400, 40, 1, 1, 0, 255, 0, 255},
                              {0, 40, 0, 1, 0, 255, 0, 255}};
        list.AddQuad(nullptr, v, 0, 0, 200, 40);
        OverlayVertex r[4] = {{600, 0, 0, 0, 255, 0, 0, 255},
                              {700, 0, 1, 0, 255, 0, 0, 255},
                              {700, 40, 1, 1, 255, 0, 0, 255},
                              {600, 40, 0, 1, 255, 0, 0, 255}};
        list.AddQuad(halfCovered, r);
    });

    auto dir = std::filesystem::temp_directory_path();
    struct Shot {
        int quality;
        std::string path;
    };
    std::vector<Shot> shots = {{2, (dir / "pr_render_high.png").string()},
                               {0, (dir / "pr_render_low.png").string()}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.path);
        QualitySettings::SetQualityLevel(shot.quality);
        std::filesystem::remove(shot.path);
        engine.Step(1.f / 60);
        ASSERT_TRUE(renderer.SaveScreenshot(shot.path)) << "queued for the next frame";
        engine.Step(1.f / 60);
        EXPECT_EQ(renderer.PendingScreenshots(), 0u);

        Picture p;
        ASSERT_TRUE(Load(shot.path, p));
        ASSERT_EQ(p.width, 1280);
        ASSERT_EQ(p.height, 720);
        // Not blank: the picture holds more than one colour.
        auto first = p.At(0, 0);
        bool varied = false;
        for (int y = 0; y < p.height && !varied; y += 7)
            for (int x = 0; x < p.width && !varied; x += 7)
                varied = p.At(x, y) != first;
        EXPECT_TRUE(varied) << "the picture is one flat colour";
        auto middle = p.At(640, 400);
        EXPECT_GT(middle[0], 80) << "the box's red in the middle";
        EXPECT_LT(middle[1], middle[0] / 2);
        auto sky = p.At(1200, 40);
        EXPECT_NEAR(sky[0], 51, 3);
        EXPECT_NEAR(sky[1], 102, 3);
        EXPECT_NEAR(sky[2], 230, 3);
        EXPECT_EQ(p.At(100, 20), (std::array<int, 3>{0, 255, 0})) << "the overlay bar";
        EXPECT_EQ(p.At(300, 20), sky) << "the bar is clipped at 200 pixels";
        EXPECT_EQ(p.At(620, 20), (std::array<int, 3>{255, 0, 0})) << "covered: the quad's colour";
        EXPECT_EQ(p.At(680, 20), sky) << "clear coverage lets the sky through";
    }
    EXPECT_GE(renderer.Stats().drawCalls, 2);

    // Resolution changes go through Screen and reach the window within a few frames.
    QualitySettings::SetQualityLevel(2);
    Screen::SetResolution(1024, 576, false);
    for (int i = 0; i < 30 && Screen::Width() != 1024; ++i)
        engine.Step(1.f / 60);
    EXPECT_EQ(Screen::Width(), 1024);
    EXPECT_EQ(Screen::Height(), 576);
    EXPECT_EQ(renderer.Stats().renderWidth, 1024);
    if (!std::getenv("PR_KEEP_SCREENSHOTS"))
        for (const Shot& shot : shots)
            std::filesystem::remove(shot.path);
}

} // namespace
