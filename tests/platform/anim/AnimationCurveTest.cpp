// Curves of keyframes: straight and smooth segments, the ends held or repeated.

#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using K = AnimationCurve::Keyframe;
using I = AnimationCurve::Interpolation;

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    const AnimationCurve empty;
    const AnimationCurve constant = AnimationCurve::Constant(2.5f);
    const AnimationCurve ramp = AnimationCurve::Linear(1, 10, 3, 20);
    // The smooth curve is u²(3 - 2u), with u the share of the segment covered. At time 0.2 of 2, u
    // is 0.1 and the value 0.03 - 0.002 = 0.028, where a straight line would give 0.1.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
    // Given out of order: kept sorted. Smooth through the middle key, straight after it.
    const AnimationCurve hill({K{2, 0, I::Linear}, K{0, 0, I::Smooth}, K{1, 1, I::Linear}});
    // The period is 2, the time of the last key. 2.5 is read at 0.5, which gives 2, and -0.25 at
    // 1.75, on the way down from 4, which gives 1.
    const AnimationCurve loop({K{0, 0, I::Linear}, K{1, 4, I::Linear}, K{2, 0, I::Linear}},
                              AnimationCurve::Wrap::Loop);
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time, value;
    };
    const Case cases[] = {
        {"no keys", empty, 5, 0},
        {"one key", constant, -3, 2.5f},
        {"one key, later", constant, 1e6f, 2.5f},
        {"before the first key", ramp, 0, 10},
        {"on the first key", ramp, 1, 10},
        {"a straight line", ramp, 1.5f, 12.5f},
        {"after the last key", ramp, 7, 20},
        {"eases out of its start", ease, 0.2f, 0.028f},
        {"half way", ease, 1, 0.5f},
        {"eases into its end", ease, 1.8f, 0.972f},
        {"through a key", hill, 1, 1},
        {"smooth toward a key", hill, 0.5f, 0.5f},
        {"straight after a key", hill, 1.5f, 0.5f},
        {"repeats", loop, 2.5f, 2},
        {"repeats backward", loop, -0.25f, 1},
        {"not a time", ramp, std::numeric_limits<float>::quiet_NaN(), 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4f) << c.name;
}

TEST(AnimationCurve, AKeyAddedLaterTakesItsPlaceInTime) {
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 2, 2);
    // The new key splits the ramp in two: 0 to 5 before it, so 2.5 at 0.5, and 5 to 2 after it, so
    // 3.5 at 1.5. Left at the end of the list, it would break both.
    curve.AddKey({1, 5, I::Linear});
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[1].time, 1);
    EXPECT_NEAR(curve.Evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(curve.Evaluate(1.5f), 3.5f, 1e-5f);
}

} // namespace
