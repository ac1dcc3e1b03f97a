/*
 * Keeps named parameters, a map from human bones to objects and a set of IK goals, and turns them
 * into motion in two steps run each frame. DeliverTriggers starts the tweens that wait for a set
 * trigger. RunIkPass clears the goals, lets the enabled components on the object set them in
 * OnAnimatorIK, then turns the head and bends the limbs. Goals therefore have to be set inside
 * that callback, again in each pass. Solving starts from captured rest rotations, so one frame's
 * pose does not build on the last.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Tween.h"
#include "platform/anim/TwoBoneIk.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Animator) {
    type.Operation("SetTrigger", &Animator::SetTrigger);
    type.Operation("ResetTrigger", &Animator::ResetTrigger);
    type.Operation("SetBool", &Animator::SetBool);
    type.Operation("Rebind", &Animator::Rebind);
}

namespace {

float Weight(float w) {
    // NaN and infinity become 0, which switches the goal off; 1.5 becomes 1.
    return std::isfinite(w) ? std::clamp(w, 0.f, 1.f) : 0.f;
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A length near zero is refused too, because normalising the quaternion would divide by it.
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           glm::length(q) > 1e-6f;
}

size_t Index(HumanBodyBones bone) {
    return static_cast<size_t>(bone);
}

// Stores a parameter's value; false when it already had that value.
template <typename T> bool Store(std::map<std::string, T>& values, const std::string& name, T value) {
    // A new name counts as changed even with the default value: SetBool(name, false) notifies the
    // first time and not the second. A NaN float never equals itself, so it notifies on each call.
    auto [it, added] = values.try_emplace(name, value);
    if (!added && it->second == value) return false;
    it->second = value;
    return true;
}

// A parameter's value; false / 0 for a name never set.
template <typename T> T Read(const std::map<std::string, T>& values, const std::string& name) {
    auto it = values.find(name);
    return it == values.end() ? T{} : it->second;
}

} // namespace

// ---- parameters -----------------------------------------------------------------------------

void Animator::SetTrigger(const std::string& name) {
    // Unlike the other setters, this notifies even when the trigger is set already. The name stays
    // until a tween takes it or ConsumeTrigger, ResetTrigger or Rebind removes it.
    triggers.insert(name);
    parameterChanged.Invoke(name);
}

void Animator::ResetTrigger(const std::string& name) {
    triggers.erase(name);
}

bool Animator::ConsumeTrigger(const std::string& name) {
    return triggers.erase(name) > 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (Store(bools, name, value)) parameterChanged.Invoke(name);
}
bool Animator::GetBool(const std::string& name) const {
    return Read(bools, name);
}

void Animator::SetFloat(const std::string& name, float value) {
    if (Store(floats, name, value)) parameterChanged.Invoke(name);
}
float Animator::GetFloat(const std::string& name) const {
    return Read(floats, name);
}

void Animator::SetInteger(const std::string& name, int value) {
    if (Store(integers, name, value)) parameterChanged.Invoke(name);
}
int Animator::GetInteger(const std::string& name) const {
    return Read(integers, name);
}

void Animator::Rebind() {
    // Parameters are dropped without invoking parameterChanged, so listeners have to read them
    // again by themselves.
    triggers.clear();
    bools.clear();
    floats.clear();
    integers.clear();
    RestorePose();
    if (!gameObject) return;
    for (Tween* t : gameObject->GetComponents<Tween>())
        if (t->IsPlaying()) t->Play();
}

// ---- rig --------------------------------------------------------------------------------------

void Animator::SetBoneTransform(HumanBodyBones bone, Transform* t) {
    if (bone >= HumanBodyBones::Count) return;
    bones[Index(bone)] = t ? t->gameObject : nullptr;
    // The captured rotations no longer fit the new mapping. Until the next capture RestoreBone
    // does nothing.
    restCaptured = false;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    if (bone >= HumanBodyBones::Count) return nullptr;
    GameObject* o = bones[Index(bone)].Get();
    return o ? &o->transform : nullptr;
}

int Animator::MapBonesByName() {
    if (!gameObject) return 0;
    int found = 0;
    std::vector<Transform*> stack{&gameObject->transform};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // A bone that is already mapped is kept, so explicit assignments win over names, and of
        // two objects with the same bone name the first one visited wins. The stack is popped from
        // the back, so the last child is visited first.
        if (auto bone = HumanBones::FromName(t->gameObject->GetName()); bone && !GetBoneTransform(*bone)) {
            SetBoneTransform(*bone, t);
            ++found;
        }
        for (Transform* c : t->Children())
            stack.push_back(c);
    }
    return found;
}

bool Animator::IsHuman() const {
    return std::any_of(bones.begin(), bones.end(), [](const Ref<GameObject>& b) { return bool(b); });
}

void Animator::CaptureRestPose() {
    // Records the rotations the bones have at this moment, so whatever pose they are in becomes
    // the rest pose.
    for (size_t i = 0; i < bones.size(); ++i)
        if (GameObject* o = bones[i].Get()) restRotation[i] = o->transform.LocalRotation();
    restCaptured = true;
}

void Animator::RestoreBone(HumanBodyBones bone) {
    // Before a capture restRotation holds no pose to return to, so the bone is left as it is.
    if (!restCaptured) return;
    if (Transform* t = GetBoneTransform(bone)) t->SetLocalRotation(restRotation[Index(bone)]);
}

void Animator::RestorePose() {
    for (int i = 0; i < HumanBones::BoneCount; ++i)
        RestoreBone(static_cast<HumanBodyBones>(i));
}

// ---- IK goals -----------------------------------------------------------------------------------

Animator::Goal* Animator::GoalAt(AvatarIKGoal goal) {
    // A value outside the array gives null, which the setters ignore and the getters answer with
    // zero or identity. A negative value turns into a huge size_t and fails the same test.
    size_t i = static_cast<size_t>(goal);
    return i < goals.size() ? &goals[i] : nullptr;
}
const Animator::Goal* Animator::GoalAt(AvatarIKGoal goal) const {
    size_t i = static_cast<size_t>(goal);
    return i < goals.size() ? &goals[i] : nullptr;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = GoalAt(goal)) g->positionWeight = Weight(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (Goal* g = GoalAt(goal)) g->rotationWeight = Weight(weight);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    // Stored unchecked; SolveLimb refuses values that are not finite.
    if (Goal* g = GoalAt(goal)) g->position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    if (Goal* g = GoalAt(goal)) g->rotation = rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    const Goal* g = GoalAt(goal);
    return g ? g->positionWeight : 0.f;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    const Goal* g = GoalAt(goal);
    return g ? g->rotationWeight : 0.f;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    const Goal* g = GoalAt(goal);
    return g ? g->position : Vector3(0.f);
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    const Goal* g = GoalAt(goal);
    return g ? g->rotation : Math::Identity();
}

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vector3& position) {
    size_t i = static_cast<size_t>(hint);
    if (i < hints.size()) hints[i].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    size_t i = static_cast<size_t>(hint);
    if (i < hints.size()) hints[i].weight = Weight(weight);
}
void Animator::SetLookAtPosition(const Vector3& position) {
    lookAtPosition = position;
}
void Animator::SetLookAtWeight(float weight) {
    lookAtWeight = Weight(weight);
}

// ---- the pass -----------------------------------------------------------------------------------

void Animator::OnEnable() {
    gameObject->GetEngine().System<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    if (auto* s = gameObject->GetEngine().FindSystem<AnimationSystem>()) s->Remove(this);
}

void Animator::DeliverTriggers() {
    if (triggers.empty()) return;
    std::vector<Tween*> tweens = gameObject->GetComponents<Tween>();
    // A copy, because erasing from `triggers` during a walk over it would invalidate the iterator.
    // A name first set during this walk waits for the next delivery.
    std::vector<std::string> set(triggers.begin(), triggers.end());
    for (const std::string& name : set) {
        bool taken = false;
        for (Tween* t : tweens)
            if (t->IsActiveAndEnabled() && t->trigger == name) {
                t->Play();
                taken = true;
            }
        // A trigger that no enabled tween takes stays set and is tried again next time.
        if (taken) triggers.erase(name);
    }
}

void Animator::RunIkPass() {
    if (ikLayerCount <= 0) return;
    // Cleared once for the pass, not for each layer, so what the handlers of one layer set is
    // still there for the next.
    goals = {};
    hints = {};
    lookAtWeight = 0;
    // A handler may destroy this animator; `self` shows that without touching its members.
    Ref<Animator> self(this);
    for (int layer = 0; layer < ikLayerCount; ++layer) {
        // Handlers may add or remove components, which would upset a walk over the live list.
        // Collecting anew for each layer lets a component added in layer 0 be called for layer 1.
        std::vector<Ref<Component>> receivers;
        for (auto& c : gameObject->Components())
            receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.Get();
            if (c && c->IsActiveAndEnabled())
                GuardCallback(c, "OnAnimatorIK", [&] { c->OnAnimatorIK(layer); });
            if (!self || !IsActiveAndEnabled()) return; // switched off by the game's handler
        }
    }
    ApplyGoals();
}

void Animator::ApplyGoals() {
    bool anyGoal = lookAtWeight > 0;
    for (const Goal& g : goals)
        anyGoal |= g.positionWeight > 0 || g.rotationWeight > 0;
    // Returns before the capture, so the rest pose is taken only at the first pass that has a
    // weighted goal.
    if (!anyGoal) return;
    if (!restCaptured) CaptureRestPose();
    if (lookAtWeight > 0) ApplyLookAt();
    for (AvatarIKGoal goal :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand})
        SolveLimb(goal);
}

void Animator::SolveLimb(AvatarIKGoal goal) {
    const Goal& g = *GoalAt(goal);
    if (g.positionWeight <= 0 && g.rotationWeight <= 0) return;
    LimbBones limb = HumanBones::Limb(goal);
    Transform* upper = GetBoneTransform(limb.upper);
    Transform* middle = GetBoneTransform(limb.middle);
    Transform* end = GetBoneTransform(limb.end);
    // Turning an upper bone has to carry the lower ones along, so the three must be distinct and
    // each must lie under the one before.
    bool chain = upper && middle && end && middle != upper && end != middle && middle->IsChildOf(upper) &&
                 end->IsChildOf(middle);
    if (!chain) {
        // The flag is shared by the four limbs and keeps this message from being repeated every
        // frame.
        if (!reportedMissingBones)
            Log::Error("animator on '", gameObject->GetName(), "' has no ", HumanBones::GoalName(goal),
                       " limb (three bones, each under the one before); its IK goals are ignored");
        reportedMissingBones = true;
        return;
    }
    // Both values must be finite, even when only one of them has weight.
    if (!Finite(g.position) || !Finite(g.rotation)) {
        if (!reportedBadGoal)
            Log::Error("animator on '", gameObject->GetName(), "': the ", HumanBones::GoalName(goal),
                       " goal is not a finite position or rotation; skipped");
        reportedBadGoal = true;
        return;
    }

    // Without the return to rest, a partial weight would creep toward the goal: at weight 0.5 a
    // distance of 1 would shrink to 0.5, then 0.25, frame after frame.
    RestoreBone(limb.upper);
    RestoreBone(limb.middle);
    RestoreBone(limb.end);
    if (g.positionWeight > 0) {
        // The weight moves the target, not the joint angles: with the end at x = 0, a goal at x =
        // 2 and weight 0.25, the limb reaches for x = 0.5.
        Vector3 target = Math::Lerp(end->Position(), g.position, g.positionWeight);
        const Hint& h = hints[static_cast<size_t>(HumanBones::HintOf(goal))];
        // Measured after the bones went back to rest, so it describes the rest bend and not the
        // last solved one.
        Vector3 pole = RestBendPole(goal, *upper, *middle, *end);
        if (h.weight > 0 && Finite(h.position)) pole = Math::Lerp(pole, h.position, h.weight);
        TwoBoneIk::Solve(*upper, *middle, *end, target, pole);
    }
    // Follows the position step, because turning the upper bones carries the end along and would
    // spoil a rotation set earlier.
    if (g.rotationWeight > 0)
        end->SetRotation(Math::Slerp(end->Rotation(), glm::normalize(g.rotation), g.rotationWeight));
}

Vector3 Animator::RestBendPole(AvatarIKGoal goal, const Transform& upper, const Transform& middle,
                               const Transform& end) const {
    // The side the joint sticks out to in the rest pose, away from the line shoulder-hand or
    // hip-foot; the joint keeps bending that way wherever the goal goes.
    Vector3 a = upper.Position(), b = middle.Position(), c = end.Position();
    float reach = glm::length(b - a) + glm::length(c - b);
    // With the end right on the upper joint there is no line; the zero vector then leaves the
    // whole of b - a as the side.
    Vector3 line = glm::length(c - a) > 1e-6f ? glm::normalize(c - a) : Vector3(0.f);
    // Takes away the part that runs along the line. For upper (0, 2, 0), middle (0, 1, 0.1) and
    // end (0, 0, 0), the line is (0, -1, 0), the dot product is 1 and the side is (0, 0, 0.1).
    Vector3 side = (b - a) - line * glm::dot(b - a, line);
    // The threshold is relative to the limb's length, so a small rig is judged like a large one.
    if (glm::length(side) < 1e-4f * reach) {
        // A straight limb at rest: knees bend forward, elbows back.
        bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
        side = leg ? transform->Forward() : -transform->Forward();
    }
    // A full limb length out from the joint, so the distance of the pole grows with the rig.
    return b + glm::normalize(side) * reach;
}

void Animator::ApplyLookAt() {
    Transform* head = GetBoneTransform(HumanBodyBones::Head);
    if (!head || !Finite(lookAtPosition)) return;
    // The turn is measured from the head's forward direction, so that has to be the rest direction
    // and not last frame's result.
    RestoreBone(HumanBodyBones::Head);
    Vector3 toTarget = lookAtPosition - head->Position();
    // A target at the head itself gives no direction to turn to.
    if (glm::length(toTarget) < 1e-5f) return;
    Quaternion turn = TwoBoneIk::FromTo(head->Forward(), toTarget);
    float angle = Math::Angle(Math::Identity(), turn);
    // Cuts a large turn down to the limit instead of refusing it. If the limit were 60 degrees, a
    // target 90 degrees off would give a share of 2/3, and weight 0.5 would then turn the head by
    // 30 degrees.
    float share = angle > LookAtLimit ? LookAtLimit / angle : 1.f;
    // The turn is between world directions, so it is multiplied on the left of the world rotation.
    head->SetRotation(
        glm::normalize(Math::Slerp(Math::Identity(), turn, lookAtWeight * share) * head->Rotation()));
}
