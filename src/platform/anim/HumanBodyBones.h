#pragma once
// The bones of a humanoid rig that the animator knows by name, and the goals and hints of its
// inverse kinematics.

#include <optional>
#include <string_view>

enum class HumanBodyBones {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftShoulder,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightShoulder,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    Count
};

// The end of each limb that IK pulls onto a goal.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand, Count };
// The middle joints, which bend toward a hint.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow, Count };

struct LimbBones {
    HumanBodyBones upper, middle, end;
};

namespace HumanBones {
constexpr int BoneCount = static_cast<int>(HumanBodyBones::Count);
std::string_view Name(HumanBodyBones bone);
std::optional<HumanBodyBones> FromName(std::string_view name);
std::string_view GoalName(AvatarIKGoal goal);
// Upper arm, forearm, hand; or thigh, shin, foot.
LimbBones Limb(AvatarIKGoal goal);
AvatarIKHint HintOf(AvatarIKGoal goal);
} // namespace HumanBones
