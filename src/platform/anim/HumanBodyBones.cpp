/*
 * Ties the humanoid bones to their text names in both directions and gives, for an IK goal, the
 * three bones of its limb and the hint for its middle joint. One table indexed by the enum's value
 * serves both name lookups, so a valid bone turned into text and back comes out the same. Nothing
 * here keeps state, so the order of calls does not matter.
 */
#include "platform/anim/HumanBodyBones.h"

#include <array>

namespace {
// Must follow the order of the enum, because the index is the bone's value: LeftHand is 8 and
// entry 8 reads "LeftHand".
constexpr std::array<std::string_view, HumanBones::BoneCount> Names = {
    "Hips",          "Spine",         "Chest",         "Neck",         "Head",
    "LeftShoulder",  "LeftUpperArm",  "LeftLowerArm",  "LeftHand",     "RightShoulder",
    "RightUpperArm", "RightLowerArm", "RightHand",     "LeftUpperLeg", "LeftLowerLeg",
    "LeftFoot",      "RightUpperLeg", "RightLowerLeg", "RightFoot",
};
} // namespace

std::string_view HumanBones::Name(HumanBodyBones bone) {
    int i = static_cast<int>(bone);
    // Count and values cast from outside the enum end up here as "?", which FromName does not turn
    // back into a bone.
    return i >= 0 && i < BoneCount ? Names[static_cast<size_t>(i)] : std::string_view("?");
}

std::optional<HumanBodyBones> HumanBones::FromName(std::string_view name) {
    for (int i = 0; i < BoneCount; ++i)
        if (Names[static_cast<size_t>(i)] == name) return static_cast<HumanBodyBones>(i);
    return std::nullopt;
}

std::string_view HumanBones::GoalName(AvatarIKGoal goal) {
    switch (goal) {
    case AvatarIKGoal::LeftFoot:
        return "LeftFoot";
    case AvatarIKGoal::RightFoot:
        return "RightFoot";
    case AvatarIKGoal::LeftHand:
        return "LeftHand";
    case AvatarIKGoal::RightHand:
        return "RightHand";
    default:
        return "?";
    }
}

LimbBones HumanBones::Limb(AvatarIKGoal goal) {
    using B = HumanBodyBones;
    switch (goal) {
    case AvatarIKGoal::LeftFoot:
        return {B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot};
    case AvatarIKGoal::RightFoot:
        return {B::RightUpperLeg, B::RightLowerLeg, B::RightFoot};
    case AvatarIKGoal::LeftHand:
        return {B::LeftUpperArm, B::LeftLowerArm, B::LeftHand};
    // Takes Count as well as RightHand, so an invalid goal yields the right arm rather than an
    // error.
    default:
        return {B::RightUpperArm, B::RightLowerArm, B::RightHand};
    }
}

AvatarIKHint HumanBones::HintOf(AvatarIKGoal goal) {
    switch (goal) {
    case AvatarIKGoal::LeftFoot:
        return AvatarIKHint::LeftKnee;
    case AvatarIKGoal::RightFoot:
        return AvatarIKHint::RightKnee;
    case AvatarIKGoal::LeftHand:
        return AvatarIKHint::LeftElbow;
    default:
        return AvatarIKHint::RightElbow;
    }
}
