#pragma once
// Position, rotation and scale of an object, local to its parent, with cached world placement.

#include "platform/engine/MathTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    // Local placement.
    const Vector3& LocalPosition() const { return localPosition; }
    const Quaternion& LocalRotation() const { return localRotation; }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World placement.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }

    enum class Space { Self, World };
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    // Hierarchy. With worldPositionStays the world placement is kept; otherwise the local one.
    Transform* Parent() const { return parent; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void DetachChildren();
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const; // none when out of range
    const std::vector<Transform*>& Children() const { return children; }
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;
    // Finds a descendant by name, or by a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    int SiblingIndex() const;

    // Increases whenever the world placement changes (own or an ancestor's): lets physics tell
    // a teleport by the game from its own moves.
    uint64_t Version() const { return version; }

    // Lets one listener (physics) hear which transforms it cares about changed, without looking
    // at the others: when the world placement of a watched transform changes, its watch goes on
    // the watch's list, once until the listener takes it off and clears `listed`. The listener
    // owns the watch and sets none again before either goes.
    struct Watch {
        std::vector<Watch*>* list = nullptr;
        bool listed = false;
        bool reparented = false; // this transform or an ancestor got a new parent
    };
    void SetWatch(Watch* w) { watch = w; }

private:
    friend class ObjectStore;
    void MarkDirty(bool reparented = false);
    void UpdateWorld() const;

    Vector3 localPosition{0.f};
    Quaternion localRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale{1.f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable Matrix4 world{1.f};
    mutable Quaternion worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable bool dirty = true;
    uint64_t version = 1;
    Watch* watch = nullptr;
};
