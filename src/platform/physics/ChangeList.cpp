/*
 * Gathers the colliders to look at again from three sources: transforms that moved, plain fields
 * that differ from a stored copy, and direct calls to Touch. A registered collider sits in the
 * node of its transform and in one slot of `fields`. Take merges the sources into `listed`, where
 * a flag on the entry prevents duplicates, and hands the result out sorted. These lists hold raw
 * pointers, so Remove has to run before an entry is freed.
 */
#include "platform/physics/ChangeList.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <bit>

namespace PhysicsDetail {

// The map frees the nodes right after this body, so the transforms must drop their pointers to
// them first.
ChangeList::~ChangeList() {
    for (auto& [transform, node] : nodes)
        transform->SetWatch(nullptr);
}

namespace {

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

void Put(uint32_t* to, const Vector3& v) {
    to[0] = Bits(v.x);
    to[1] = Bits(v.y);
    to[2] = Bits(v.z);
}

// 0 and -0 have different bits, so writing one over the other counts as a change although the
// floats compare equal.
bool Same(const uint32_t* seen, const Vector3& v) {
    return seen[0] == Bits(v.x) && seen[1] == Bits(v.y) && seen[2] == Bits(v.z);
}

} // namespace

// The casts rely on `form`, so it must be the one Add found for this collider. Slots a form does
// not use stay zero.
ChangeList::Seen ChangeList::Seen::Of(const Collider& c, Form form, int layer) {
    Seen s;
    s.layer = layer;
    s.form = form;
    s.trigger = c.isTrigger;
    s.material[0] = Bits(c.material.friction);
    s.material[1] = Bits(c.material.bounciness);
    switch (form) {
    case Form::Box: {
        const auto& box = static_cast<const BoxCollider&>(c);
        Put(s.center, box.center);
        Put(s.extent, box.size);
        break;
    }
    case Form::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        Put(s.center, sphere.center);
        s.extent[0] = Bits(sphere.radius);
        break;
    }
    case Form::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        Put(s.center, capsule.center);
        s.extent[0] = Bits(capsule.radius);
        s.extent[1] = Bits(capsule.height);
        s.extent[2] = static_cast<uint32_t>(capsule.direction);
        break;
    }
    case Form::Other:
        break;
    }
    return s;
}

// Reads the fields from the slots Of put them in, so the two must be changed together.
bool ChangeList::Seen::Matches(const Collider& c, int liveLayer) const {
    if (liveLayer != layer || c.isTrigger != trigger || material[0] != Bits(c.material.friction) ||
        material[1] != Bits(c.material.bounciness))
        return false;
    switch (form) {
    case Form::Box: {
        const auto& box = static_cast<const BoxCollider&>(c);
        return Same(center, box.center) && Same(extent, box.size);
    }
    case Form::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(c);
        return Same(center, sphere.center) && extent[0] == Bits(sphere.radius);
    }
    case Form::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        return Same(center, capsule.center) && extent[0] == Bits(capsule.radius) &&
               extent[1] == Bits(capsule.height) && extent[2] == static_cast<uint32_t>(capsule.direction);
    }
    case Form::Other:
        break;
    }
    // A collider of another class never matches, so ListChangedFields lists it on every pass.
    return false;
}

void ChangeList::Add(ColliderEntry& e) {
    Transform* t = e.collider->transform;
    std::unique_ptr<Node>& node = nodes[t];
    if (!node) {
        node = std::make_unique<Node>();
        node->transform = t;
        node->list = &moved;
        t->SetWatch(node.get());
    }
    node->colliders.push_back(&e);
    // The index the record is about to get, so it is taken before the push_back below.
    e.fieldsSlot = fields.size();
    const Collider& c = *e.collider;
    Form form = dynamic_cast<const BoxCollider*>(&c)       ? Form::Box
                : dynamic_cast<const SphereCollider*>(&c)  ? Form::Sphere
                : dynamic_cast<const CapsuleCollider*>(&c) ? Form::Capsule
                                                           : Form::Other;
    const int* layer = &c.gameObject->layer;
    fields.push_back(Fields{&e, &c, layer, Seen::Of(c, form, *layer)});
    Touch(e);
}

void ChangeList::Remove(ColliderEntry& e) {
    if (e.listed) {
        std::erase(listed, &e);
        e.listed = false;
    }
    if (e.fieldsSlot < fields.size() && fields[e.fieldsSlot].entry == &e) {
        // The last record fills the gap and its entry learns the new slot: with three records,
        // removing slot 0 moves slot 2 there and leaves two.
        fields[e.fieldsSlot] = fields.back();
        fields[e.fieldsSlot].entry->fieldsSlot = e.fieldsSlot;
        fields.pop_back();
    }
    auto it = nodes.find(e.collider->transform);
    if (it == nodes.end()) return;
    Node& node = *it->second;
    std::erase(node.colliders, &e);
    if (!node.colliders.empty()) return;
    // `moved` may still point to this node, which is freed below.
    if (node.listed) std::erase(moved, static_cast<Transform::Watch*>(&node));
    node.transform->SetWatch(nullptr);
    nodes.erase(it);
}

void ChangeList::Touch(ColliderEntry& e) {
    if (e.listed) return;
    e.listed = true;
    listed.push_back(&e);
}

void ChangeList::ListChangedFields() {
    for (Fields& f : fields) {
        if (f.seen.Matches(*f.collider, *f.layer)) continue;
        // The copy is renewed at once, so one write is listed once and not again at the next Take.
        f.seen = Seen::Of(*f.collider, f.seen.form, *f.layer);
        Touch(*f.entry);
    }
}

void ChangeList::Take(std::vector<ColliderEntry*>& out) {
    ListChangedFields();
    for (Transform::Watch* w : moved) {
        auto* node = static_cast<Node*>(w);
        for (ColliderEntry* e : node->colliders) {
            // Or-ing keeps a new parent noted earlier on the entry, since the node's own mark is
            // cleared below.
            e->reparented |= node->reparented;
            Touch(*e);
        }
        node->listed = false;
        node->reparented = false;
    }
    moved.clear();
    if (listed.size() > 1)
        std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    // The swap hands over the result and keeps the caller's old buffer for reuse; what that buffer
    // held is dropped.
    out.swap(listed);
    listed.clear();
    // With the flags down, Touch can list these entries again while the caller works through
    // `out`.
    for (ColliderEntry* e : out)
        e->listed = false;
}

} // namespace PhysicsDetail
