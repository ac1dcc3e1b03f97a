#include "platform/physics/PhysicsFixture.h"

#include <functional>

namespace {

constexpr float kDt = 1.f / 60;

// What the world sees after one change made between steps: a ray along +x on the default layer
// (cast before any step), then whether the next step finds the target touching a kinematic
// probe. The target is a trigger box under an empty holder; the probe sits 2 m to its side,
// where the target reaches when it starts "touching".
struct Scene {
    GameObject* holder = nullptr;
    BoxCollider* target = nullptr;
    Rigidbody* probe = nullptr;
};

struct Case {
    const char* name;
    bool touching; // the target starts overlapping the probe (and reaching across the ray)
    std::function<void(Scene&)> prepare; // before the first step, or none
    std::function<void(Scene&)> change;
    float rayDistance; // < 0: the ray hits nothing
    bool rayHitsProbeBody;
    bool touchesAfter; // the probe hears an enter or a stay in the step after the change
};

TEST(CatchUp, TheNextQueryAndStepSeeEveryKindOfChange) {
    const Case cases[] = {
        {"moved", false, nullptr,
         [](Scene& s) {
             s.target->transform->SetPosition({5, 0, 1.5f});
         },
         -1, false, true},
        {"an ancestor moved", false, nullptr,
         [](Scene& s) {
             s.holder->transform.SetPosition({0, 0, 1.5f});
         },
         -1, false, true},
        {"moved away", true, nullptr,
         [](Scene& s) {
             s.target->transform->SetPosition({5, 0, -3});
         },
         -1, false, false},
        {"resized", false, nullptr,
         [](Scene& s) {
             s.target->size = {3, 1, 4};
         },
         3.5f, false, true},
        {"re-centred", false, nullptr,
         [](Scene& s) {
             s.target->center = {0, 0, 1.5f};
         },
         -1, false, true},
        {"scaled", false, nullptr,
         [](Scene& s) {
             s.target->transform->SetLocalScale({3, 1, 4});
         },
         3.5f, false, true},
        {"moved to a layer the ray and the probe ignore", true, nullptr,
         [](Scene& s) { s.target->gameObject->layer = PhysicsLayers::Respawn; }, -1, false, false},
        {"no longer a trigger", true, nullptr, [](Scene& s) { s.target->isTrigger = false; }, 4.5f, false,
         false},
        {"re-parented onto the probe's body", true, nullptr,
         [](Scene& s) { s.target->transform->SetParent(s.probe->transform); }, 4.5f, true, false},
        {"re-parented off the probe's body", true,
         [](Scene& s) { s.target->transform->SetParent(s.probe->transform); },
         [](Scene& s) { s.target->transform->SetParent(&s.holder->transform); }, 4.5f, false, true},
        {"activated", true, [](Scene& s) { s.target->gameObject->SetActive(false); },
         [](Scene& s) { s.target->gameObject->SetActive(true); }, 4.5f, false, true},
        {"deactivated", true, nullptr, [](Scene& s) { s.target->gameObject->SetActive(false); }, -1, false,
         false},
        {"its holder deactivated", true, nullptr, [](Scene& s) { s.holder->SetActive(false); }, -1, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine; // each case in a world of its own
        engine.time.fixedDeltaTime = kDt;
        Scene s;
        s.holder = GameObject::Create("holder");
        GameObject* t = GameObject::Create("target", &s.holder->transform);
        t->transform.SetPosition(c.touching ? Vector3(5, 0, 1) : Vector3(5, 0, 0));
        s.target = t->AddComponent<BoxCollider>();
        s.target->size = c.touching ? Vector3(1, 1, 3) : Vector3(1, 1, 1); // reaches z = 2.5 or 0.5
        s.target->isTrigger = true;
        GameObject* p = GameObject::Create("probe");
        p->layer = PhysicsLayers::TrafficCar;
        p->transform.SetPosition({5, 0, 2});
        p->AddComponent<SphereCollider>();
        auto* recorder = p->AddComponent<ContactRecorder>();
        s.probe = p->AddComponent<Rigidbody>();
        s.probe->isKinematic = true;
        if (c.prepare) c.prepare(s);
        engine.Step(kDt);
        int heard = recorder->triggerEnters + recorder->triggerStays;

        c.change(s);
        RaycastHit hit;
        bool hitSomething = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 20, 1 << PhysicsLayers::Default);
        EXPECT_EQ(hitSomething, c.rayDistance >= 0);
        if (hitSomething && c.rayDistance >= 0) {
            EXPECT_EQ(hit.collider, s.target);
            EXPECT_NEAR(hit.distance, c.rayDistance, 1e-3f);
            EXPECT_EQ(hit.rigidbody, c.rayHitsProbeBody ? s.probe : nullptr);
        }
        engine.Step(kDt);
        EXPECT_EQ(recorder->triggerEnters + recorder->triggerStays > heard, c.touchesAfter);
    }
}

} // namespace
