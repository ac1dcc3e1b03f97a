/*
 * Checks that the PNG and JPEG decoders give RGBA rows from the top down, and that they refuse
 * damaged, foreign or oversized input with a telling message. The pictures are made in memory with
 * known pixels, then cut, altered or given a false size in their headers. A refusal has to leave
 * the output image without pixels.
 */
#include "platform/net/PngDecoder.h"
#include "platform/net/JpegDecoder.h"
#include "platform/net/TestPictures.h"

#include <gtest/gtest.h>

namespace {

// Lets the tests hand over a std::string, which can carry zero bytes, as the pointer and length
// the decoder takes. The limits stay at the decoder's defaults unless a case gives its own.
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
    // The last pixel: (2 * 5 + 4) * 4 = 56, so bytes 56 to 59 of 60. A flipped or badly strided
    // picture would show other coordinates here.
    const uint8_t* last = &image.rgba[(2 * 5 + 4) * 4]; // x 4, y 2
    EXPECT_EQ(last[0], 4);
    EXPECT_EQ(last[1], 2);
    EXPECT_EQ(last[2], 7);
    EXPECT_EQ(last[3], 255);
}

TEST(PngDecoder, RefusesWhatIsNotAPictureWithinTheLimits) {
    std::string good = PngBytes(8, 8);
    // The first number bounds a side in pixels, the second the decoded size in bytes: 16 * 16 * 4
    // = 1024.
    PngDecoder::Limits small{16, 16 * 16 * 4};
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
        PngDecoder::Limits limits;
    };
    for (const Case& c : {
             // The cases trip one rule at a time. A picture of 8x17 needs 544 bytes, under the
             // 1024 allowed, so its height alone refuses it. One of 16x16 has both sides in range
             // but needs 1024 bytes where its own limits allow 960.
             Case{"empty", "", "empty", small},
             Case{"a JPEG", "\xFF\xD8\xFF\xE0 JFIF", "JPEG", small},
             Case{"an HTML page", "<html>not found</html>", "not a PNG", small},
             Case{"the signature only", good.substr(0, 8), "damaged", small},
             Case{"cut in the pixels", good.substr(0, good.size() - 20), "damaged", small},
             Case{"a broken header checksum",
                  [&] {
                      std::string b = good;
                      // Byte 20 is the first of the header's height field. Changing it without
                      // renewing the checksum makes the two disagree.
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
        // A caller that overlooks the result still gets no half-decoded pixels.
        EXPECT_TRUE(image.rgba.empty()) << c.what;
    }
}

TEST(JpegDecoder, ReadsRgbaPixelsAndRefusesWhatIsNotWithinTheLimits) {
    std::string good = JpegBytes(6, 4);
    DecodedImage image;
    std::string error;
    ASSERT_TRUE(
        JpegDecoder::Decode(reinterpret_cast<const uint8_t*>(good.data()), good.size(), {}, image, error))
        << error;
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 4);
    ASSERT_EQ(image.rgba.size(), 6u * 4 * 4);
    // JPEG is lossy, so the colours may be off by a few steps. It has no alpha channel: the
    // decoder fills in 255, which is checked exactly.
    EXPECT_NEAR(image.rgba[0], 200, 6);
    EXPECT_NEAR(image.rgba[1], 40, 6);
    EXPECT_NEAR(image.rgba[2], 90, 6);
    EXPECT_EQ(image.rgba[3], 255);

    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // The width of 30000 still fits the 16-bit field of a JPEG header, and it is beyond the
    // default limits used here.
    for (const Case& c : {
             Case{"a PNG", PngBytes(2, 2), "not a JPEG"},
             Case{"the start marker only", good.substr(0, 3), "damaged JPEG"},
             Case{"cut in the pixels", good.substr(0, good.size() * 2 / 3), "damaged JPEG"},
             Case{"too wide for the limits", JpegWithClaimedSize(good, 30000, 4), "30000x4"},
         }) {
        DecodedImage refused;
        std::string why;
        EXPECT_FALSE(JpegDecoder::Decode(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), {},
                                         refused, why))
            << c.what;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(refused.rgba.empty()) << c.what;
    }
}

} // namespace
