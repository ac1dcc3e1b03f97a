// A real window under Xvfb: the ride is drawn and its heads-up display has text on it; the
// garage's screens and the loading screen are drawn, each its own picture.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // How much the green channel varies over the picture: a blank one hardly does.
    double Spread() const {
        long sum = 0, sumSq = 0, count = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4) {
                int v = At(x, y)[1];
                sum += v;
                sumSq += v * v;
                ++count;
            }
        double mean = double(sum) / count;
        return double(sumSq) / count - mean * mean;
    }
    // The mean difference from another picture of the same size, per channel (0 to 255).
    double DifferenceFrom(const Picture& other) const {
        double total = 0;
        long count = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4)
                for (int c = 0; c < 3; ++c, ++count)
                    total += std::abs(int(At(x, y)[c]) - int(other.At(x, y)[c]));
        return total / count;
    }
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

TEST(Screenshot, TheGaragesScreensAndTheLoadingScreenAreEachDrawn) {
    if (!Have("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb): no window to draw in";
    fs::path dir = fs::temp_directory_path() / ("pr-garage-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const char* names[] = {"main", "carousel", "customise", "loading"};
    auto shot = [&](const char* name) {
        return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\n";
    };
    // A new player's way from the start scene: the main menu, the bikes, the paint shop and
    // the loading screen of a ride.
    std::ofstream(dir / "tour.script")
        << "click ConsentCanvas/ConsentPanel/Card/YesButton\nset-pref PrivacyPolicy int 1\nwait 1.5\n"
        << shot("main") << "click GarageCanvas/MainMenu/Card/PlayButton\nwait 0.7\n"
        << shot("carousel") << "click GarageCanvas/VehicleMenu/modCarPanel/PaintTab\nwait 0.5\n"
        << shot("customise")
        << "click GarageCanvas/VehicleMenu/SelectButton\n"
           "click GarageCanvas/ModeMenu/OneWayButton\n"
           "click GarageCanvas/EnvironmentMenu/DesertButton\nwait 2\n"
        << shot("loading");
    std::string cmd = "xvfb-run -a -s '-screen 0 1280x720x24' " PR_LAUNCH + std::string(PR_BINARY_DIR) +
                      "/pedal-rush --script " + (dir / "tour.script").string() + " --data-dir " +
                      (dir / "data").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    ASSERT_EQ(rc, 0) << "the windowed run failed; see " << (dir / "out.txt");
    std::vector<Picture> pictures(4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        fs::path png = dir / (std::string(names[i]) + ".png");
        int channels = 0;
        pictures[i].pixels = stbi_load(png.c_str(), &pictures[i].width, &pictures[i].height, &channels, 3);
        ASSERT_NE(pictures[i].pixels, nullptr) << "no readable PNG at " << png;
        ASSERT_EQ(pictures[i].width, 1280);
        ASSERT_EQ(pictures[i].height, 720);
        EXPECT_GT(pictures[i].Spread(), 200.0) << "the picture is almost one colour";
        EXPECT_GT(pictures[i].BrightIn(0, 0, 1280, 720), 400) << "no text on the screen";
        // Each screen is a picture of its own, not the one before it again.
        if (i > 0) {
            EXPECT_GT(pictures[i].DifferenceFrom(pictures[i - 1]), 3.0);
        }
    }
    fs::remove_all(dir);
}

} // namespace
