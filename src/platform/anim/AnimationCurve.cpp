/*
 * Evaluates a keyframe curve by bringing the time into range, finding the segment with a binary
 * search and interpolating between its two keys. The search needs `keys` sorted by time, an order
 * both the constructor and AddKey keep. Smooth segments take their end slopes from Slope, which
 * works them out from the neighbouring keys on each call.
 */
#include "platform/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> k, Wrap w) : wrap(w), keys(std::move(k)) {
    // Stable, so keys with equal times keep their given order and form a step from the earlier to
    // the later.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) {
    return AnimationCurve({{0, value, Interpolation::Linear}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, Interpolation::Linear}, {t1, v1, Interpolation::Linear}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, Interpolation::Smooth}, {t1, v1, Interpolation::Smooth}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Places the key after those with the same time, in line with the stable sort of the
    // constructor.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys.insert(at, key);
}

float AnimationCurve::Slope(size_t i) const {
    if (i == 0 || i + 1 >= keys.size()) return 0;
    float span = keys[i + 1].time - keys[i - 1].time;
    // Neighbours at (0, 0) and (2, 4) give a slope of 2, whatever the value of the key between
    // them.
    return span > 0 ? (keys[i + 1].value - keys[i - 1].value) / span : 0.f;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty() || !std::isfinite(time)) return keys.empty() ? 0.f : keys.front().value;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    if (float period = last.time - first.time; wrap == Wrap::Loop && period > 0) {
        // fmod keeps the sign of its first argument, hence the correction. With keys from 1 to 3,
        // time 0.5 gives -0.5, then 1.5, and so time 2.5. The last key's own time wraps to the
        // first value.
        float offset = std::fmod(time - first.time, period);
        time = first.time + (offset < 0 ? offset + period : offset);
    }
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;
    // The segment [keys[i], keys[i + 1]] that holds `time`.
    size_t i = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), time,
                                                    [](float t, const Keyframe& k) { return t < k.time; }) -
                                   keys.begin()) -
               1;
    // The two returns above leave only times strictly between the first and last key, so i and i +
    // 1 are both valid.
    const Keyframe& a = keys[i];
    const Keyframe& b = keys[i + 1];
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    if (a.interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite with the slopes at both ends, scaled to the segment.
    float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor span. At s = 0.5, h00
    // and h01 are both 0.5, so with flat ends the curve passes halfway between the values.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * span * Slope(i) + h01 * b.value + h11 * span * Slope(i + 1);
}
