/*
 * Keeps the local placement as the source of truth and derives the world placement from it on
 * demand. Setters write local values, converting world input through the parent first, and then
 * call MarkDirty, which flags the whole subtree. The next world read runs UpdateWorld, which pulls
 * the parent's placement up to date before using it. Code that changes a local field or the parent
 * directly must call MarkDirty afterwards, or the cached matrix and rotation stay stale.
 */
#include "platform/engine/Transform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

// One counter shared by every transform, so each change gets a number higher than all those given
// before it.
static uint64_t transformClock = 1;

// Walks the subtree even where it is dirty already: stopping early would leave descendants with an
// old version and their watches unlisted. The reparented flag is only ever added here, so a later
// plain move doesn't hide an earlier change of parent.
void Transform::MarkDirty(bool reparented) {
    dirty = true;
    version = ++transformClock;
    if (watch) {
        watch->reparented |= reparented;
        if (!watch->listed) {
            watch->listed = true;
            watch->list->push_back(watch);
        }
    }
    for (Transform* c : children)
        c->MarkDirty(reparented);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale = s;
    MarkDirty();
}
Vector3 Transform::LocalEulerAngles() const {
    return Math::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(Math::Euler(d));
}

// The world matrix and rotation are worked out together, once per change.
void Transform::UpdateWorld() const {
    // Read from right to left: a point is scaled first, then rotated, then moved.
    Matrix4 local = glm::translate(Matrix4(1.f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(Matrix4(1.f), localScale);
    if (parent) {
        world = parent->LocalToWorld() * local;
        // Kept apart from the matrix, whose axes also carry scale; normalizing stops rounding
        // errors from building up along the chain.
        worldRotation = glm::normalize(parent->Rotation() * localRotation);
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
}

const Matrix4& Transform::LocalToWorld() const {
    if (dirty) UpdateWorld();
    return world;
}

Matrix4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::Position() const {
    // The fourth column of the matrix holds the translation.
    return Vector3(LocalToWorld()[3]);
}

Quaternion Transform::Rotation() const {
    if (dirty) UpdateWorld();
    return worldRotation;
}

Vector3 Transform::LossyScale() const {
    // Multiplies the scales axis by axis and ignores the rotations between them: a parent at (2,
    // 1, 1) and a child at (3, 1, 1) give (6, 1, 1).
    return parent ? parent->LossyScale() * localScale : localScale;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    // Solves parent * local = r for the local rotation, hence the inverse on the left.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * r : r);
}

// Physics moves bodies this way every frame: the subtree is marked changed once, not twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * r : r);
    MarkDirty();
}

Vector3 Transform::EulerAngles() const {
    return Math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(Math::Euler(d));
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    Quaternion q = Math::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = Math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(Position() + TransformDirection(delta));
    else
        SetPosition(Position() + delta);
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    SetRotation(Math::LookRotation(target - Position(), up));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(LocalToWorld() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocal() * Vector4(p, 1.f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return Rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Nothing is marked and the sibling order stays as it is, so setting the same parent again
    // doesn't move the child to the end.
    if (newParent == parent) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) return; // no cycles
    // The world placement has to be read before the parent changes; afterwards it would be worked
    // out against the new one.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = LossyScale();
    if (parent) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        localPosition = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
        localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * worldRot) : worldRot;
        Vector3 ps = parent ? parent->LossyScale() : Vector3(1.f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. Where the parent's scale
        // is 0 the world value is used as it is, to avoid dividing by zero.
        localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                             ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                             ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    MarkDirty(true);
    gameObject->OnParentChanged();
}

void Transform::DetachChildren() {
    // SetParent removes each child from `children`, so the loop walks a copy.
    auto copy = children;
    for (Transform* c : copy)
        c->SetParent(nullptr, true);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == ancestor) return true;
    return false;
}

// Matches direct children at each level, so a name without a slash isn't searched for deeper down.
// For "a/b" it looks for "b" under a child "a"; if that fails it goes on to the next child named
// "a".
Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children) {
        if (c->gameObject->GetName() != head) continue;
        if (slash == std::string::npos) return c;
        if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

int Transform::SiblingIndex() const {
    // Roots have no sibling list here, so each of them reads as 0.
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}
