/*
 * Checks how a texture stores its pixels in each format, when it refuses new ones, and that the
 * white texture is a single shared object. The parameterised test runs once per format, with byte
 * offsets worked out from the bytes per pixel.
 */
#include "platform/render/Texture.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    TextureFormat format;
    size_t bytesPerPixel;
};

class TextureFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TextureFormats, PixelsFollowTheFormatAndWrongSizesAreRefused) {
    const FormatCase c = GetParam();
    Texture t(4, 2, "picture", c.format);
    ASSERT_EQ(t.Pixels().size(), 8 * c.bytesPerPixel);
    EXPECT_EQ(t.Pixels()[0], 255) << "starts opaque white";

    uint64_t version = t.Version();
    t.SetPixel(1, 1, 10, 20, 30, 40);
    EXPECT_GT(t.Version(), version);
    // Rows are 4 pixels wide, so (1, 1) is pixel 5: byte 20 in Rgba8, with alpha at 23, and byte 5
    // in Alpha8.
    size_t at = (1 * 4 + 1) * c.bytesPerPixel;
    EXPECT_EQ(t.Pixels()[at + c.bytesPerPixel - 1], 40) << "alpha is the last byte of a pixel";
    // Alpha8 has no colour bytes, so only the alpha given to SetPixel is kept there.
    if (c.bytesPerPixel == 4) {
        EXPECT_EQ(t.Pixels()[at], 10);
    }
    t.SetPixel(4, 0, 0, 0, 0, 0); // outside: ignored
    t.SetPixel(-1, 0, 0, 0, 0, 0);

    EXPECT_TRUE(t.SetPixels(2, 3, std::vector<uint8_t>(6 * c.bytesPerPixel, 7)));
    EXPECT_EQ(t.Width(), 2);
    EXPECT_EQ(t.Height(), 3);
    Log::Capture capture;
    size_t wrong = c.bytesPerPixel == 4 ? 6 : 24; // the other format's size
    EXPECT_FALSE(t.SetPixels(2, 3, std::vector<uint8_t>(wrong, 7)));
    // The empty vector does match 0 x 3 pixels; it is the zero width that is refused.
    EXPECT_FALSE(t.SetPixels(0, 3, {}));
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 2u) << capture.ErrorText();
    EXPECT_EQ(t.Pixels().size(), 6 * c.bytesPerPixel) << "a refused picture keeps the old one";
}

INSTANTIATE_TEST_SUITE_P(Texture, TextureFormats,
                         ::testing::Values(FormatCase{TextureFormat::Rgba8, 4},
                                           FormatCase{TextureFormat::Alpha8, 1}));

TEST(TextureTest, WhiteIsOneOpaqueCoveragePixel) {
    auto white = Texture::White();
    // Compares pointers: both calls return the same texture.
    EXPECT_EQ(white, Texture::White());
    EXPECT_EQ(white->Format(), TextureFormat::Alpha8);
    ASSERT_EQ(white->Pixels().size(), 1u);
    EXPECT_EQ(white->Pixels()[0], 255);
}

} // namespace
