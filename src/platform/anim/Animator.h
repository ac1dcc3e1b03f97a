#pragma once
// The animator of an object: named parameters (triggers, booleans, numbers), the humanoid rig
// it poses, and the inverse-kinematics goals the game sets for it.
//
// Each frame the animation system, for every enabled animator on an active object:
//  1. hands the triggers that are set to the tweens on the same object that wait for them (a
//     trigger that nothing takes stays set, until something takes it or it is reset);
//  2. clears the IK goals and calls OnAnimatorIK(layer) on every enabled component of the
//     object, during which the game sets goals and weights for this frame;
//  3. pulls each limb with a goal of non-zero weight onto it (two-bone solver), starting from
//     the rig's rest pose, and turns the head toward the look-at point.
// Limbs without a goal are left exactly as they are (a ragdoll or the rig builder may own them).

#include "platform/anim/HumanBodyBones.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

#include <array>
#include <map>
#include <set>
#include <string>

class Animator : public Component {
    PR_COMPONENT(Animator, Component)
public:
    enum class UpdateMode { Normal, UnscaledTime };
    UpdateMode updateMode = UpdateMode::Normal;
    // Layers whose IK pass calls OnAnimatorIK; 0 turns the pass off.
    int ikLayerCount = 1;

    // Parameters. Unknown names read as false / 0.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const { return triggers.count(name) > 0; }
    // Takes a set trigger (for whatever plays on it); false when it was not set.
    bool ConsumeTrigger(const std::string& name);
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    // Raised with the parameter's name whenever a value changes or a trigger is set.
    Event<const std::string&> parameterChanged;
    // Back to the start: parameters cleared, the rig in its rest pose, tweens of this object
    // playing from their beginning if they were playing.
    void Rebind();

    // The rig. Bones are transforms of the rider's own hierarchy.
    void SetBoneTransform(HumanBodyBones bone, Transform* transform);
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Maps every descendant named after a bone ("LeftUpperArm", "RightFoot", …); the count found.
    int MapBonesByName();
    bool IsHuman() const;
    // The pose IK starts from each frame; taken on the first pass, or now.
    void CaptureRestPose();
    void RestorePose();

    // IK goals, valid for the pass they are set in. Weights are 0..1.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    // Where the knee or elbow should point; without a hint it bends as in the rest pose.
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight);

    void OnEnable() override;
    void OnDisable() override;

    // Most the head turns toward the look-at point, in degrees.
    static constexpr float LookAtLimit = 70.f;

private:
    friend class AnimationSystem;
    struct Goal {
        float positionWeight = 0, rotationWeight = 0;
        Vector3 position{0.f};
        Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    };
    struct Hint {
        float weight = 0;
        Vector3 position{0.f};
    };

    void DeliverTriggers();
    void RunIkPass();
    void ApplyGoals();
    void SolveLimb(AvatarIKGoal goal);
    void ApplyLookAt();
    Vector3 RestBendPole(AvatarIKGoal goal, const Transform& upper, const Transform& middle,
                         const Transform& end) const;
    void RestoreBone(HumanBodyBones bone);
    Goal* GoalAt(AvatarIKGoal goal);
    const Goal* GoalAt(AvatarIKGoal goal) const;

    std::set<std::string> triggers;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;
    std::map<std::string, int> integers;

    std::array<Ref<GameObject>, HumanBones::BoneCount> bones;
    std::array<Quaternion, HumanBones::BoneCount> restRotation{};
    bool restCaptured = false;

    std::array<Goal, 4> goals;
    std::array<Hint, 4> hints;
    Vector3 lookAtPosition{0.f};
    float lookAtWeight = 0;
    bool reportedMissingBones = false;
    bool reportedBadGoal = false;
};
