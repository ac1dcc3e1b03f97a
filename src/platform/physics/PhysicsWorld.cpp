/*
 * Keeps a Bullet world in line with the registered colliders and bodies, steps it and hands out
 * the resulting events. Registering only creates entries and marks them; Sync later brings Bullet
 * up to date, before every step and every query. A solid collider under a body becomes a part of
 * that body's compound, while triggers and static solids get a Bullet object of their own, and
 * Home moves a collider between the two. A step runs Sync, BeforeStep, Bullet, AfterStep, then
 * contact collection and event delivery.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ChangeList.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/EventDelivery.h"
#include "platform/physics/LayerFilter.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsEntries.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/ShapeBuilder.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Sections: Bullet set-up · registration · catching up with the colliders · the step · queries and
// settings (bodies are kept up to date by BodySync)
// ---------------------------------------------------------------------------------------------

using namespace PhysicsDetail;

namespace {

// Bullet calls this from its broadphase for each new pair of overlapping boxes; a refused pair
// never reaches contact detection.
struct OverlapFilter : btOverlapFilterCallback {
    const LayerFilter* layers = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return layers->ObjectsMayTouch(static_cast<const btCollisionObject*>(a->m_clientObject),
                                       static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

} // namespace

struct PhysicsWorld::Impl {
    PhysicsWorld* owner = nullptr;
    // Bullet's parts keep plain pointers to the ones they were built from, so config comes before
    // dispatcher and world comes last; members are destroyed in reverse order.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<BodySync> bodySync;
    LayerFilter layers;
    OverlapFilter overlapFilter;
    ContactTracker tracker;
    EventDelivery delivery;

    std::vector<std::unique_ptr<ColliderEntry>> colliders; // registration order
    ChangeList changes;
    std::vector<ColliderEntry*> catchingUp; // kept to spare an allocation per catch-up
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<BodyEntry*> writeOrder; // parents before children
    bool writeOrderDirty = true;
    std::vector<PhysicsEvent> events;
    // Shared by colliders and bodies, and never reused.
    uint64_t nextSerial = 1;
    // Set when the layer matrix changes and handled by the next Sync, so several changes in a row
    // cost one pass over the world.
    bool refilterAll = false;
    Vector3 gravity{0.f, -9.81f, 0.f};

    explicit Impl(PhysicsWorld* w);
    ~Impl();

    // registration
    BodyEntry* FindBody(const Collider& c) const;
    void Home(ColliderEntry& e, BodyEntry* body);
    void ReleaseObject(ColliderEntry& e);
    void SendExits(const Collider& c);
    void WakePartners(const Collider& c);
    static void Wake(Collider* c);

    // catching up
    void Sync();
    void SyncCollider(ColliderEntry& e);
    void BuildStandalone(ColliderEntry& e);
    void PlaceStandalone(ColliderEntry& e);

    // the step
    void BeforeStep(float dt);
    void AfterStep();
};

// ---- Bullet set-up ------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld* w) : owner(w) {
    // A ride has a few hundred colliders: small pools (Bullet grows them on demand past these).
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
    world->setGravity(ToBullet(gravity));
    bodySync = std::make_unique<BodySync>(*world, gravity);
    world->setForceUpdateAllAabbs(false); // moved static colliders are updated one by one
    overlapFilter.layers = &layers;
    // Bullet keeps this pointer, so the filter is a member that lives as long as the world does.
    world->getPairCache()->setOverlapFilterCallback(&overlapFilter);
    // Parts of bodies are filtered by layer too (a body's colliders may sit on different layers).
    gCompoundChildShapePairCallback = &LayerFilter::ShapesMayTouch;
    // These two callbacks are globals of Bullet, not settings of one world. That is why
    // ShapesMayTouch is static and finds its filter through the collider's entry.
    gCompoundCompoundChildShapePairCallback = &LayerFilter::ShapesMayTouch;
}

// Takes every object out of Bullet before any entry is freed, because the world's own destructor
// still visits the objects left in it. The links in the components are cleared too, since the
// components can outlive this world.
PhysicsWorld::Impl::~Impl() {
    for (auto& e : colliders) {
        ReleaseObject(*e);
        e->collider->world = nullptr;
        e->collider->entry = nullptr;
    }
    for (auto& b : bodies) {
        bodySync->RemoveFromWorld(*b);
        b->rigidbody->world = nullptr;
        b->rigidbody->entry = nullptr;
        b->rigidbody->native = nullptr;
    }
    colliders.clear();
    bodies.clear();
    world.reset();
}

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>(this)) {}
PhysicsWorld::~PhysicsWorld() = default;

size_t PhysicsWorld::ColliderCount() const {
    return impl->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl->bodies.size();
}

// ---- registration -------------------------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    // Walks from the collider's own object up to the root, so the nearest body wins. A Rigidbody
    // without an entry is not registered and is passed over; Unregister uses this by clearing the
    // entry before it looks for a replacement.
    for (const Transform* t = c.transform; t; t = t->Parent())
        for (const auto& component : t->gameObject->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->entry)
                return body->entry;
    return nullptr;
}

// Bullet holds plain pointers, so the object leaves the world before it is destroyed, and its
// shape goes after it. The shape of a compound part is kept, because the compound still points at
// it.
void PhysicsWorld::Impl::ReleaseObject(ColliderEntry& e) {
    if (e.object && e.inWorld) world->removeCollisionObject(e.object.get());
    e.inWorld = false;
    e.object.reset();
    if (!e.inCompound) e.shape.reset();
}

// Puts a collider where it belongs now: into a body's compound, or on its own object.
void PhysicsWorld::Impl::Home(ColliderEntry& e, BodyEntry* body) {
    if (e.inCompound) {
        // The compound still points at this part: keep it out of Bullet until it is rebuilt.
        bodySync->RemoveFromWorld(*e.body);
        // The slot is emptied rather than erased so that later parts keep their index: when B
        // leaves [A, B, C] the list is [A, null, C], and Bullet's child 2 still resolves to C.
        std::replace(e.body->solids.begin(), e.body->solids.end(), &e, static_cast<ColliderEntry*>(nullptr));
        e.body->rebuild = true;
        e.inCompound = false;
    }
    ReleaseObject(e);
    e.shape.reset();
    e.body = body;
    // Recorded at once, so that the next SyncCollider does not take the trigger setting for a new
    // change and move the collider again.
    e.appliedTrigger = e.collider->isTrigger;
    if (body && !e.collider->isTrigger) {
        body->solids.push_back(&e); // appended, so the parts Bullet knows keep their indices
        body->rebuild = true;
        e.inCompound = true;
    }
    e.rebuild = true;
}

// Accepts null and colliders without an entry or body, since partners may be static or already
// unregistered. Kinematic bodies are left alone.
void PhysicsWorld::Impl::Wake(Collider* c) {
    if (c && c->entry && c->entry->body && !c->entry->body->applied.isKinematic)
        c->entry->body->native->activate(true);
}

// Bodies resting on something that changes would otherwise sleep on in mid-air.
void PhysicsWorld::Impl::WakePartners(const Collider& c) {
    std::vector<Collider*> partners;
    tracker.Partners(c, partners);
    for (Collider* p : partners)
        Wake(p);
}

void PhysicsWorld::Impl::SendExits(const Collider& c) {
    std::vector<PhysicsEvent> exits;
    // Forget drops the collider's pairs from the tracker and returns an exit event for each one
    // that has to be reported.
    tracker.Forget(c, exits);
    if (exits.empty()) return;
    for (const PhysicsEvent& e : exits) {
        Wake(e.a.Get());
        Wake(e.b.Get());
    }
    // Comes last because it can run component callbacks, which may change the world again.
    delivery.Send(exits);
}

void PhysicsWorld::Register(Collider& c) {
    // Registering twice does nothing, so a collider has at most one entry.
    if (c.entry) return;
    auto e = std::make_unique<ColliderEntry>();
    e->collider = &c;
    e->serial = impl->nextSerial++;
    e->filter = &impl->layers;
    c.world = this;
    c.entry = e.get();
    impl->Home(*e, impl->FindBody(c));
    // The entry has no Bullet object yet; being on the change list makes the next Sync build it.
    impl->changes.Add(*e);
    impl->colliders.push_back(std::move(e));
}

void PhysicsWorld::Unregister(Collider& c, bool sendExits) {
    ColliderEntry* e = c.entry;
    if (!e || c.world != this) return;
    // Homing to no body takes the collider out of its compound or removes its own object, so that
    // nothing in Bullet points at the entry when it is freed below.
    impl->Home(*e, nullptr);
    impl->changes.Remove(*e);
    c.entry = nullptr;
    c.world = nullptr;
    std::erase_if(impl->colliders, [&](const std::unique_ptr<ColliderEntry>& x) { return x.get() == e; });
    // The entry is gone and the collider's links are null by now, so callbacks find a consistent
    // world. Waking skips the collider itself but still reaches its partners.
    if (sendExits) {
        impl->SendExits(c);
    } else {
        // The tracker has to forget the pairs even when nobody is told, or it would go on holding
        // a collider that has left.
        std::vector<PhysicsEvent> dropped;
        impl->tracker.Forget(c, dropped);
    }
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.entry) return;
    auto b = std::make_unique<BodyEntry>();
    b->rigidbody = &rb;
    b->serial = impl->nextSerial++;
    b->compound = std::make_unique<btCompoundShape>();
    // Bullet treats a mass of 0 as a static body, so the mass is raised to at least kTinyMass. The
    // compound is still empty here; its parts are added later.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, kTinyMass), nullptr, b->compound.get());
    b->native = std::make_unique<btRigidBody>(info);
    b->native->setUserIndex(kBodyObject);
    b->native->setUserPointer(b.get());
    b->native->setLinearVelocity(ToBullet(rb.velocity));
    b->native->setAngularVelocity(ToBullet(rb.angularVelocity));
    rb.world = this;
    // Must be set before the loop below, because FindBody only accepts bodies that have an entry.
    rb.entry = b.get();
    rb.native = b->native.get();
    BodyEntry* entry = b.get();
    impl->bodies.push_back(std::move(b));
    impl->writeOrderDirty = true;
    // Colliders under it that belonged to a body further up, or to none, move over.
    for (auto& e : impl->colliders)
        if (e->collider->transform->IsChildOf(rb.transform) && impl->FindBody(*e->collider) == entry &&
            e->body != entry) {
            // FindBody has confirmed that this body is the nearest one, so colliders under a body
            // further down stay where they are.
            impl->Home(*e, entry);
            impl->changes.Touch(*e);
        }
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyEntry* b = rb.entry;
    if (!b || rb.world != this) return;
    // Read back while the native body still exists. Register starts from these values, so a body
    // that is taken out and put back keeps its motion.
    rb.velocity = FromBullet(b->native->getLinearVelocity());
    rb.angularVelocity = FromBullet(b->native->getAngularVelocity());
    impl->bodySync->RemoveFromWorld(*b);
    // Cleared before the loop, so FindBody passes over this body and finds one further up, or
    // none.
    rb.entry = nullptr;
    rb.native = nullptr;
    rb.world = nullptr;
    for (auto& e : impl->colliders)
        if (e->body == b) {
            impl->Home(*e, impl->FindBody(*e->collider));
            impl->changes.Touch(*e);
        }
    // Has to wait until the colliders have moved, since Home still reaches the old body through
    // e.body.
    std::erase_if(impl->bodies, [&](const std::unique_ptr<BodyEntry>& x) { return x.get() == b; });
    impl->writeOrderDirty = true;
}

// ---- catching up with the colliders -------------------------------------------------------------

void PhysicsWorld::Sync() {
    impl->Sync();
}

// Colliders come before bodies: catching up with a collider may mark its body for a rebuild or a
// new placement, and the body pass that follows acts on those marks in the same call.
void PhysicsWorld::Impl::Sync() {
    if (refilterAll) {
        // The matrix changed: let Bullet pair everything again through the filter.
        for (auto& e : colliders)
            if (e->inWorld) {
                // Removing an object drops its cached pairs, and adding it again sends each
                // overlap through the filter once more.
                world->removeCollisionObject(e->object.get());
                world->addCollisionObject(e->object.get(), kAllGroups, kAllGroups);
            }
        for (auto& b : bodies)
            if (b->inWorld) {
                bodySync->RemoveFromWorld(*b);
                bodySync->AddToWorld(*b);
            }
        refilterAll = false;
    }
    changes.Take(catchingUp);
    for (ColliderEntry* e : catchingUp)
        SyncCollider(*e);
    catchingUp.clear();
    for (size_t i = 0; i < bodies.size(); ++i)
        bodySync->Sync(*bodies[i]);
}

void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = *c.transform;
    bool moved = t.Version() != e.syncedVersion;
    // Compares the collider with what Bullet was last given. The scale is looked at only when the
    // transform's version has moved on, which saves working it out for colliders at rest.
    bool changed = e.rebuild || c.isTrigger != e.appliedTrigger || !(c.Shape() == e.appliedShape) ||
                   !(c.material == e.appliedMaterial) || (moved && t.LossyScale() != e.appliedScale);
    bool reparented = e.reparented;
    e.reparented = false;
    if (moved || changed) {
        // A new parent may mean another body (bodies joining and leaving re-home their colliders).
        BodyEntry* body = reparented ? FindBody(c) : e.body;
        // Switching the trigger setting changes the home as well: a solid part leaves the compound
        // for an object of its own, and the other way round.
        if (body != e.body || c.isTrigger != e.appliedTrigger) {
            Home(e, body);
            changed = true;
        }
    }
    int layer = LayerOf(e);
    if (e.inCompound) {
        // A part has no object of its own to update, so only its body is marked. A new layer needs
        // the full rebuild because the body keeps a mask of its parts' layers.
        if (changed || layer != e.layer)
            e.body->rebuild = true;
        else if (moved)
            e.body->placementDirty = true;
        return;
    }
    if (changed || !e.object) {
        BuildStandalone(e);
        // A body asleep on this collider has to notice that it changed shape, became a trigger or
        // was replaced.
        WakePartners(c);
        return;
    }
    if (layer != e.layer) {
        // Stored before the object is added again, because the filter reads the layer from the
        // entry while Bullet forms the pairs.
        e.layer = layer;
        world->removeCollisionObject(e.object.get());
        world->addCollisionObject(e.object.get(), kAllGroups, kAllGroups);
        WakePartners(c);
    }
    if (moved) PlaceStandalone(e);
}

void PhysicsWorld::Impl::BuildStandalone(ColliderEntry& e) {
    // Any earlier object goes first, while its shape still exists.
    ReleaseObject(e);
    Collider& c = *e.collider;
    const Transform& t = *c.transform;
    // These copies are what SyncCollider compares against next time; a setting left out here would
    // look changed on every catch-up.
    e.appliedShape = c.Shape();
    e.appliedScale = t.LossyScale();
    e.appliedTrigger = c.isTrigger;
    e.appliedMaterial = c.material;
    e.layer = LayerOf(e);
    e.shape = ShapeBuilder::Create(ShapeBuilder::Scale(e.appliedShape, e.appliedScale));
    // Shape and object both point back to the entry: ShapesMayTouch starts from the shape, the
    // other lookups from the object. Both are set before the object joins the world, since an
    // object without our index or a shape without an entry passes the filters unchecked.
    e.shape->setUserPointer(&e);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserIndex(kColliderObject);
    e.object->setUserPointer(&e);
    e.object->setFriction(c.material.friction);
    e.object->setRestitution(c.material.bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.body) {
        // A trigger riding on a body: moved by us every step.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        // Keeps Bullet from putting the trigger to sleep, so it goes on finding overlaps while
        // nothing moves.
        e.object->setActivationState(DISABLE_DEACTIVATION);
    }
    // Bullet still finds the contacts, which the trigger events need, but does not push the bodies
    // apart.
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setWorldTransform(ToBullet(t.TransformPoint(e.appliedShape.center), t.Rotation()));
    world->addCollisionObject(e.object.get(), kAllGroups, kAllGroups);
    e.inWorld = true;
    e.syncedVersion = t.Version();
    e.rebuild = false;
}

// The shape is built around its own centre, so the object sits at the transformed centre and not
// at the transform's origin.
void PhysicsWorld::Impl::PlaceStandalone(ColliderEntry& e) {
    const Transform& t = *e.collider->transform;
    e.object->setWorldTransform(ToBullet(t.TransformPoint(e.appliedShape.center), t.Rotation()));
    // Needed because the world does not refresh the boxes of inactive objects by itself; without
    // it, pairs and queries would use the old place.
    world->updateSingleAabb(e.object.get());
    e.syncedVersion = t.Version();
}

// ---- the step -----------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(float dt) {
    // Written this way round so that a NaN is turned away along with zero and negative times.
    if (!(dt > 0)) return;
    impl->Sync();
    impl->BeforeStep(dt);
    // With 0 substeps Bullet takes a single step of exactly dt, with no leftover time and no
    // interpolation.
    impl->world->stepSimulation(dt, 0, dt);
    impl->AfterStep();
    impl->tracker.Collect(*impl->dispatcher, impl->events);
    // Sent last, so callbacks run after the bodies' results have been written back and outside
    // Bullet's own step.
    impl->delivery.Send(impl->events);
}

void PhysicsWorld::Impl::BeforeStep(float dt) {
    for (auto& b : bodies)
        bodySync->BeforeStep(*b, dt);
}

void PhysicsWorld::Impl::AfterStep() {
    if (writeOrderDirty || bodySync->orderChanged) {
        writeOrder.clear();
        for (auto& b : bodies)
            writeOrder.push_back(b.get());
        // Moving a parent also moves the objects below it, so a child's result must be written
        // after its parent's: depths 2, 0, 1 are written as 0, 1, 2. Equal depths keep their
        // registration order.
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](auto* x, auto* y) { return x->depth < y->depth; });
        writeOrderDirty = false;
        bodySync->orderChanged = false;
    }
    for (BodyEntry* b : writeOrder)
        bodySync->AfterStep(*b);
}

// ---- queries and settings -----------------------------------------------------------------------

namespace {

bool CheckRay(const Vector3& origin, const Vector3& direction, float& maxDistance) {
    // One infinite or NaN component makes the whole sum non-finite, so a single test covers all
    // three. A direction that is too short could not be normalized later.
    if (!std::isfinite(origin.x + origin.y + origin.z) ||
        !std::isfinite(direction.x + direction.y + direction.z) || glm::length(direction) < 1e-9f) {
        Log::Error("ray cast from (", origin.x, ", ", origin.y, ", ", origin.z, ") along (", direction.x,
                   ", ", direction.y, ", ", direction.z, ") has no usable direction");
        return false;
    }
    if (std::isnan(maxDistance)) {
        Log::Error("ray cast with a distance that is not a number");
        return false;
    }
    // Changes the caller's value: Infinity becomes 10000 and 50 stays 50. A distance of 0 or less
    // finds nothing and is not logged, as it is not treated as an error.
    maxDistance = std::min(maxDistance, Physics::MaxRayDistance);
    return maxDistance > 0;
}

} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
    if (!CheckRay(origin, direction, maxDistance)) return false;
    Sync();
    // The cast keeps the bits, so a mask of -1 becomes all 32 layers.
    return PhysicsQueries::Raycast(*impl->world, origin, direction, maxDistance,
                                   static_cast<uint32_t>(layerMask), &hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!CheckRay(origin, direction, maxDistance)) return hits;
    Sync();
    PhysicsQueries::Raycast(*impl->world, origin, direction, maxDistance, static_cast<uint32_t>(layerMask),
                            nullptr, &hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    // A radius of 0 is allowed and tests a single point.
    if (!std::isfinite(center.x + center.y + center.z) || !std::isfinite(radius) || radius < 0) {
        Log::Error("overlap test with radius ", radius, " at (", center.x, ", ", center.y, ", ", center.z,
                   ") is not usable");
        return {};
    }
    Sync();
    return PhysicsQueries::OverlapSphere(*impl->world, center, radius, static_cast<uint32_t>(layerMask));
}

Vector3 PhysicsWorld::Gravity() const {
    return impl->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!std::isfinite(g.x + g.y + g.z)) {
        Log::Error("gravity (", g.x, ", ", g.y, ", ", g.z, ") is not usable; keeping the old one");
        return;
    }
    impl->gravity = g;
    impl->world->setGravity(ToBullet(g));
    // Each Bullet body stores a gravity of its own, so setting the world's value is not enough for
    // bodies that already exist.
    for (auto& b : impl->bodies)
        impl->bodySync->ApplyGravity(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Both numbers index the matrix and are used as shift counts, so they have to be checked
    // before the filter sees them.
    if (!PhysicsLayers::InRange(a) || !PhysicsLayers::InRange(b)) {
        Log::Error("IgnoreLayerCollision: layers ", a, " and ", b, " must both be 0 to 31");
        return;
    }
    // Nothing to do when the pair is already as asked: with ignore true and Collide false, both
    // sides are false, and a costly pass over the world is avoided.
    if (impl->layers.Collide(a, b) == !ignore) return;
    impl->layers.SetCollide(a, b, !ignore);
    impl->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (!PhysicsLayers::InRange(a) || !PhysicsLayers::InRange(b)) {
        Log::Error("GetIgnoreLayerCollision: layers ", a, " and ", b, " must both be 0 to 31");
        // A layer that does not exist is reported as not ignored.
        return false;
    }
    return !impl->layers.Collide(a, b);
}
