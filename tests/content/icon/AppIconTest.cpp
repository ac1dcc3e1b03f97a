#include "content/icon/AppIcon.h"

#include <gtest/gtest.h>

namespace {

TEST(AppIcon, ARoundedOpaqueSquareOnATransparentGroundAtEverySize) {
    for (int size : {16, 48, 256}) {
        std::vector<uint8_t> pixels = AppIcon::Pixels(size);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(size * size * 4)) << size;
        auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
        // The corners are cut round; the middle and the middle of each side are covered.
        EXPECT_EQ(alpha(0, 0), 0) << size;
        EXPECT_EQ(alpha(size - 1, size - 1), 0) << size;
        EXPECT_EQ(alpha(size / 2, size / 2), 255) << size;
        EXPECT_EQ(alpha(0, size / 2), 255) << size;
        EXPECT_EQ(alpha(size / 2, size - 1), 255) << size;
    }
    EXPECT_TRUE(AppIcon::Pixels(0).empty());
    EXPECT_TRUE(AppIcon::Pixels(4096).empty());
}

} // namespace
