#include "platform/net/PngDecoder.h"
#include "platform/net/TestPictures.h"

#include <gtest/gtest.h>

namespace {

bool Decode(const std::string& bytes, DecodedImage& out, std::string& error, PngDecoder::Limits limits = {}) {
    return PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), limits, out,
                              error);
}

TEST(PngDecoder, ReadsRgbaPixelsTopRowFirst) {
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(Decode(PngBytes(5, 3), image, error)) << error;
    EXPECT_EQ(image.width, 5);
    EXPECT_EQ(image.height, 3);
    ASSERT_EQ(image.rgba.size(), 5u * 3 * 4);
    const uint8_t* last = &image.rgba[(2 * 5 + 4) * 4]; // x 4, y 2
    EXPECT_EQ(last[0], 4);
    EXPECT_EQ(last[1], 2);
    EXPECT_EQ(last[2], 7);
    EXPECT_EQ(last[3], 255);
}

TEST(PngDecoder, RefusesWhatIsNotAPictureWithinTheLimits) {
    std::string good = PngBytes(8, 8);
    PngDecoder::Limits small{16, 16 * 16 * 4};
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
        PngDecoder::Limits limits;
    };
    for (const Case& c : {
             Case{"empty", "", "empty", small},
             Case{"a JPEG", "\xFF\xD8\xFF\xE0 JFIF", "JPEG", small},
             Case{"an HTML page", "<html>not found</html>", "not a PNG", small},
             Case{"the signature only", good.substr(0, 8), "damaged", small},
             Case{"cut in the pixels", good.substr(0, good.size() - 20), "damaged", small},
             Case{"a broken header checksum",
                  [&] {
                      std::string b = good;
                      b[20] ^= 1;
                      return b;
                  }(),
                  "damaged", small},
             // The header alone says too much: refused before any pixel is allocated.
             Case{"2 billion pixels wide", WithClaimedSize(good, 0x7FFFFFFF, 1), "damaged", small},
             Case{"a billion pixels", WithClaimedSize(good, 100000, 10000), "100000x10000", small},
             Case{"too tall", WithClaimedSize(good, 8, 17), "8x17", small},
             Case{"too many pixels in all", WithClaimedSize(good, 16, 16), "16x16", {16, 15 * 16 * 4}},
         }) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(Decode(c.bytes, image, error, c.limits)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(image.rgba.empty()) << c.what;
    }
}

} // namespace
