#pragma once
// A headless engine stepped at 1/60 s with one physics step per frame, helpers that build
// boxes and balls, and a component that counts the physics events it receives.

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

class ContactRecorder : public Component {
    PR_COMPONENT(ContactRecorder, Component)
public:
    int triggerEnters = 0, triggerStays = 0, triggerExits = 0;
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    std::vector<std::string> triggerOthers; // names of the other colliders' objects, on enter
    // Copied from the first enter while it is valid.
    Vector3 firstNormal{0.f};
    Vector3 firstRelativeVelocity{0.f};
    std::string firstOther;
    int firstContactCount = 0;
    std::function<void(const Collision&)> onCollisionEnter;
    std::function<void(Collider&)> onTriggerEnter;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider&) override { ++triggerStays; }
    void OnTriggerExit(Collider&) override { ++triggerExits; }
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision&) override { ++collisionStays; }
    void OnCollisionExit(const Collision&) override { ++collisionExits; }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60;

    PhysicsTest() { engine.time.fixedDeltaTime = kDt; }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Step(kDt);
    }
    PhysicsWorld& World() { return engine.System<PhysicsWorld>(); }

    // A static box collider (no body).
    BoxCollider* StaticBox(const std::string& name, const Vector3& position, const Vector3& size,
                           int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->layer = layer;
        o->transform.SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A 50 × 1 × 50 floor whose top is at y = 0.
    BoxCollider* Floor(int layer = 0) { return StaticBox("floor", {0, -0.5f, 0}, {50, 1, 50}, layer); }

    // A unit box with a body and a recorder.
    Rigidbody* BodyBox(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject* o = GameObject::Create(name);
        o->layer = layer;
        o->transform.SetPosition(position);
        o->AddComponent<BoxCollider>();
        o->AddComponent<ContactRecorder>();
        return o->AddComponent<Rigidbody>();
    }

    static ContactRecorder& RecorderOf(Component* c) {
        return *c->gameObject->GetComponent<ContactRecorder>();
    }

    Engine engine;
};
