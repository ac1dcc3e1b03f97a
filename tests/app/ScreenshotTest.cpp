// A real window under Xvfb: the ride is drawn and its heads-up display has text on it.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Picture {
    int width = 0, height = 0;
    unsigned char* pixels = nullptr;
    ~Picture() { stbi_image_free(pixels); }
    const unsigned char* At(int x, int y) const { return pixels + (static_cast<size_t>(y) * width + x) * 3; }
    // Pixels in the box that are near white (text, lane paint).
    int BrightIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = At(x, y);
                n += p[0] > 225 && p[1] > 225 && p[2] > 225;
            }
        return n;
    }
};

TEST(Screenshot, TheRideIsDrawnWithItsHeadsUpDisplay) {
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb): no window to draw in";
    fs::path dir = fs::temp_directory_path() / ("pr-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path png = dir / "ride.png";
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " PR_LAUNCH + std::string(PR_BINARY_DIR) +
                      "/pedal-rush --scene city --frames 240 --autoplay --screenshot " + png.string() +
                      " --data-dir " + (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << "the windowed run failed; see " << (dir / "out.txt");
    Picture pic;
    int channels = 0;
    pic.pixels = stbi_load(png.c_str(), &pic.width, &pic.height, &channels, 3);
    ASSERT_NE(pic.pixels, nullptr) << "no readable PNG at " << png;
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);

    // Not blank: the picture has sky, road and scenery in many shades.
    long sum = 0, sumSq = 0, count = 0;
    for (int y = 0; y < pic.height; y += 4)
        for (int x = 0; x < pic.width; x += 4) {
            int v = pic.At(x, y)[1];
            sum += v;
            sumSq += v * v;
            ++count;
        }
    double mean = double(sum) / count;
    double spread = double(sumSq) / count - mean * mean;
    EXPECT_GT(spread, 200.0) << "the picture is almost one colour";

    // The score, distance and lives at the top left, the speed at the bottom right.
    EXPECT_GT(pic.BrightIn(16, 12, 260, 140), 40) << "no text at the top left";
    EXPECT_GT(pic.BrightIn(1100, 600, 1270, 715), 40) << "no speed at the bottom right";
    fs::remove_all(dir);
}

} // namespace
