#pragma once
// The analytic two-bone solver that puts the rider's hands and feet on their goals: it turns the
// upper bone (upper arm, thigh) and the middle bone (forearm, shin) so that the end (hand, foot)
// lands on the target, bending the middle joint toward a hint point. A target out of reach gets
// the limb stretched straight toward it; one too close gets it folded as far as it goes.

#include "platform/engine/MathTypes.h"

class Transform;

class TwoBoneIk {
public:
    struct Result {
        bool solved = false;  // false: the chain is degenerate or the input not finite; nothing moved
        bool reached = false; // the end is on the target (within a tenth of a millimetre)
    };

    // `upper` must be an ancestor of `middle` and `middle` of `end`.
    static Result Solve(Transform& upper, Transform& middle, const Transform& end, const Vector3& target,
                        const Vector3& bendHint);

    // The rotation that turns direction `from` onto `to` by the shortest way.
    static Quaternion FromTo(const Vector3& from, const Vector3& to);
};
