#pragma once
// A value that changes over time, given by keyframes. Between two keys the value follows the
// earlier key's interpolation: a straight line, or a smooth cubic whose slope at each inner key
// is the slope between its neighbours and is flat at the first and last key (so a two-key
// smooth curve eases in and out). Before the first key and after the last the curve holds the
// end values, or, with Loop, repeats from the first key. A curve without keys is 0 everywhere.

#include <cstddef>
#include <vector>

class AnimationCurve {
public:
    enum class Interpolation { Linear, Smooth };
    enum class Wrap { Clamp, Loop };

    struct Keyframe {
        float time = 0;
        float value = 0;
        Interpolation interpolation = Interpolation::Smooth; // toward the next key
    };

    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys, Wrap wrap = Wrap::Clamp);

    static AnimationCurve Constant(float value);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    Wrap wrap = Wrap::Clamp;

private:
    std::vector<Keyframe> keys;
    float Slope(size_t key) const;
};
