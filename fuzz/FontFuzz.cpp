// A font file from outside: the rasterizer takes it or refuses it, and a text is laid out and
// drawn with what it takes, at sizes of the HUD and one past the biggest atlas, as the
// interface does.

#include "platform/log/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/FreeTypeRasterizer.h"
#include "platform/ui/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto rasterizer =
        FreeTypeRasterizer::FromMemory(std::vector<unsigned char>(data, data + size), "input", error);
    if (rasterizer) {
        Font font(std::move(rasterizer), "input", false);
        TextLayout layout;
        TextLayout::Settings settings;
        settings.rectMax = {400, 200};
        for (int pixelSize : {9, 24, 200}) {
            settings.pixelSize = pixelSize;
            layout.Build("Pedal Rush AV To 120 km/h \xC2\xB1\xC2\xB7\xC3\xA9\xE2\x82\xAC \xE2\x9C\x93", font,
                         settings);
        }
    }
    Log::ClearHistory();
    return 0;
}
