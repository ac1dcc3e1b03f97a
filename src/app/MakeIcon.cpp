// pr_make_icon FOLDER SIZE...: writes the game's icon as FOLDER/<SIZE>x<SIZE>/apps/pedal-rush.png
// for each size, the way the desktop's icon theme lays them out. The build runs it; the
// icons are installed with the game.

#include "content/icon/AppIcon.h"

#include <stb/stb_image_write.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: pr_make_icon FOLDER SIZE...\n";
        return 2;
    }
    namespace fs = std::filesystem;
    for (int i = 2; i < argc; ++i) {
        std::string text = argv[i];
        int size = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        std::vector<uint8_t> pixels = ec == std::errc() && end == text.data() + text.size()
                                          ? AppIcon::Pixels(size)
                                          : std::vector<uint8_t>{};
        if (pixels.empty()) {
            std::cerr << "pr_make_icon: " << text << " is not an icon size (1 to 1024)\n";
            return 2;
        }
        fs::path folder = fs::path(argv[1]) / (text + "x" + text) / "apps";
        std::error_code error;
        fs::create_directories(folder, error);
        fs::path file = folder / "pedal-rush.png";
        if (error || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
            std::cerr << "pr_make_icon: cannot write " << file.string() << "\n";
            return 1;
        }
    }
    return 0;
}
