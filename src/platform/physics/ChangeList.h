#pragma once
// Which colliders the world has to look at again before the next step or query, found without
// going through all of them in full:
//  - every registered collider's transform is watched, and a move of it or of an ancestor (the
//    engine marks the whole subtree) lists the colliders on it;
//  - the plain fields (outline, trigger switch, material, the object's layer) may be written at
//    any time, so a compact copy of each collider's fields, kept side by side, is compared with
//    the live ones: one short pass with no calls and no walk up the hierarchy.

#include "platform/engine/Transform.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Collider;

namespace PhysicsDetail {

struct ColliderEntry;

class ChangeList {
public:
    ChangeList() = default;
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;
    ~ChangeList(); // stops watching every transform

    // A newly registered collider: its transform is watched, and it is listed.
    void Add(ColliderEntry& e);
    // A collider leaving the world: off the list, and its transform unwatched when it was the last.
    void Remove(ColliderEntry& e);
    // Lists a collider (once until the next Take).
    void Touch(ColliderEntry& e);

    // Hands out every collider that moved, changed a field or was listed, in registration order,
    // and empties the list. One whose transform got a new parent has `reparented` set.
    void Take(std::vector<ColliderEntry*>& out);

private:
    // The colliders on one transform.
    struct Node : Transform::Watch {
        Transform* transform = nullptr;
        std::vector<ColliderEntry*> colliders;
    };
    // The collider classes whose fields the quick pass reads in place (they are final); any
    // other class is looked at in full every time.
    enum class Form : uint8_t { Box, Sphere, Capsule, Other };
    // A collider's plain fields as last seen, as bits: a field that is not a number still
    // compares equal to itself.
    struct Seen {
        int layer = 0; // the object's, as written (out of range too)
        uint32_t center[3] = {};
        uint32_t extent[3] = {}; // box size; radius, height and direction for the round ones
        uint32_t material[2] = {};
        Form form = Form::Other;
        bool trigger = false;
        static Seen Of(const Collider& c, Form form, int layer);
        bool Matches(const Collider& c, int layer) const;
    };
    struct Fields {
        ColliderEntry* entry = nullptr;
        const Collider* collider = nullptr;
        const int* layer = nullptr; // the object's
        Seen seen;
    };
    void ListChangedFields();

    std::unordered_map<Transform*, std::unique_ptr<Node>> nodes;
    std::vector<Transform::Watch*> moved; // filled by the transforms themselves
    std::vector<Fields> fields;           // in no particular order
    std::vector<ColliderEntry*> listed;
};

} // namespace PhysicsDetail
