#pragma once
// Base of every game component. The engine calls its lifecycle operations in this order:
// Awake when it first belongs to an active object, OnEnable then and at each re-activation,
// Start once before its first Update, FixedUpdate every physics step, Update every frame,
// LateUpdate after animation, OnDisable when it or its object goes inactive, OnDestroy last.

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeInfo.h"

#include <cstdint>
#include <string>

class GameObject;
class Collider;
struct Collision;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }

    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled, awake and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // Destroyed this frame: skipped by lookups and callbacks, removed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending; }
    void SetName(const std::string& value) override;

    // Lifecycle.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that does not override one of these three is skipped by it after the first call.
    enum IdleBit : uint8_t { IdleFixedUpdate = 1, IdleUpdate = 2, IdleLateUpdate = 4 };
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics events, delivered to components on the collider's object and on its body's object.
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

    // Called by the animation pass when the rider's limbs are solved (see platform/anim).
    virtual void OnAnimatorIK(int layer) {}

    // Timed routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Named operations of this class, run after a delay of scaled game time.
    void Invoke(const std::string& operation, float delay);
    void InvokeRepeating(const std::string& operation, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& operation);
    bool IsInvoking(const std::string& operation) const;

    // Runs a named operation of this component's class; false when there is none or the
    // arguments do not fit.
    bool CallOperation(const std::string& operation, std::span<const Value> args = {});

    template <typename T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class LifecycleDriver;
    friend class ObjectStore;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnabled = false; // OnEnable ran and OnDisable not since
    bool destroyPending = false;
    bool startPending = false;
    int updateSlot = -1;
    uint8_t idleCallbacks = 0; // IdleBit: the per-frame callbacks found empty
};
