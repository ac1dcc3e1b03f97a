/*
 * Checks the transform hierarchy and the rotation maths beneath it. Tests that build objects first
 * create a local Engine, then link transforms, change one and compare world and local readings
 * within a small tolerance. Other tests cover what depends on the hierarchy: version numbers,
 * watches that collect changed transforms in a list, and lookup by path.
 */
#include "platform/engine/Engine.h"

#include "platform/engine/Math.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform);
    child->transform.SetLocalPosition({0, 0, 2});
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetRotation(Math::Euler(0, 90, 0)); // child's +z turns to world +x
    parent->transform.SetLocalScale({3, 3, 3});
    // Scale applies first, then rotation, then translation: (0, 0, 2) times 3 is (0, 0, 6), the
    // turn makes it (6, 0, 0), and adding the parent's position gives (16, 0, 0).
    ExpectNear(child->transform.Position(), {16, 0, 0});
    ExpectNear(child->transform.Forward(), {1, 0, 0});
    ExpectNear(child->transform.LossyScale(), {3, 3, 3});
    ExpectNear(parent->transform.InverseTransformPoint(child->transform.Position()), {0, 0, 2});
}

TEST(Transform, ReparentingKeepsOrResetsWorldPlacement) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform.SetPosition({5, 0, 0});
    b->transform.SetPosition({0, 1, 0});
    b->transform.SetParent(&a->transform, true);
    ExpectNear(b->transform.Position(), {0, 1, 0});
    // Keeping the world placement means solving for a new local position: (0, 1, 0) minus the
    // parent's (5, 0, 0) is (-5, 1, 0).
    ExpectNear(b->transform.LocalPosition(), {-5, 1, 0});

    GameObject* c = GameObject::Create("c");
    c->transform.SetPosition({0, 1, 0});
    // With false the local numbers stay as they were and the world position moves instead, to (5,
    // 1, 0).
    c->transform.SetParent(&a->transform, false);
    ExpectNear(c->transform.LocalPosition(), {0, 1, 0});
    ExpectNear(c->transform.Position(), {5, 1, 0});

    c->transform.SetParent(nullptr, true);
    ExpectNear(c->transform.Position(), {5, 1, 0});
    // Only b is left, because detaching c also removed it from the parent's children.
    EXPECT_EQ(a->transform.ChildCount(), 1);
}

TEST(Transform, ReparentingUnderOwnDescendantIsRefused) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform);
    // Accepting this would close a loop in the hierarchy, so the call must leave both parent links
    // untouched.
    a->transform.SetParent(&b->transform);
    EXPECT_EQ(a->transform.Parent(), nullptr);
    EXPECT_EQ(b->transform.Parent(), &a->transform);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x to +y; then x 90 turns +y to +z; then y 90 turns +z to +x.
    Quaternion q = Math::Euler(90, 90, 90);
    ExpectNear(q * Vector3(1, 0, 0), {1, 0, 0});
    // With no y turn the vector stops at +z, which shows that z is applied before x.
    Quaternion onlyZX = Math::Euler(90, 0, 90);
    ExpectNear(onlyZX * Vector3(1, 0, 0), {0, 0, 1});
}

TEST(Transform, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 0}, {0, 0, 359}};
    for (const Vector3& e : cases) {
        Quaternion q = Math::Euler(e);
        Vector3 back = Math::EulerAngles(q);
        // Rotations are compared, not angles, because different Euler triples can describe the
        // same rotation.
        EXPECT_LT(Math::Angle(q, Math::Euler(back)), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    Vector3 e = Math::EulerAngles(Math::Euler(10, 20, 30));
    ExpectNear(e, {10, 20, 30}, 1e-3f);
}

TEST(Transform, VersionChangesWhenAnAncestorMoves) {
    Engine engine;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform);
    uint64_t before = b->transform.Version();
    a->transform.SetPosition({1, 2, 3});
    EXPECT_GT(b->transform.Version(), before);
}

TEST(Transform, AWatchHearsOfEveryChangeToItsWorldPlacementOnce) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform);
    GameObject* other = GameObject::Create("other");
    // The transform reports a change by adding the watch to this list. Both are locals that die
    // before the engine, so the watch is removed at the end of the test.
    std::vector<Transform::Watch*> list;
    Transform::Watch watch;
    watch.list = &list;
    child->transform.SetWatch(&watch);

    other->transform.SetPosition({1, 0, 0}); // not watched, not under the watched one
    EXPECT_TRUE(list.empty());
    root->transform.SetPosition({1, 0, 0});
    child->transform.SetLocalScale({2, 2, 2});
    // Two changes, one through the parent and one to the child itself, still leave a single entry.
    ASSERT_EQ(list, std::vector<Transform::Watch*>{&watch}); // once until taken off
    EXPECT_FALSE(watch.reparented);

    list.clear();
    // Whoever empties the list must also reset this flag, so that the next change can list the
    // watch again.
    watch.listed = false;
    root->transform.SetParent(&other->transform);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(watch.reparented); // an ancestor's new parent counts
    child->transform.SetWatch(nullptr);
}

TEST(Transform, FindByPathAndChildIndexOutOfRange) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", &root->transform);
    GameObject* hand = GameObject::Create("hand", &arm->transform);
    // A path is relative to the transform and leaves out its own name, whereas GameObject::Find
    // below starts with the root's name.
    EXPECT_EQ(root->transform.Find("arm/hand"), &hand->transform);
    EXPECT_EQ(root->transform.Find("hand"), nullptr); // direct children only, unless a path
    EXPECT_EQ(root->transform.GetChild(5), nullptr);
    EXPECT_EQ(GameObject::Find("root/arm/hand"), hand);
}

} // namespace
