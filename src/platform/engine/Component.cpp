/*
 * Connects a component to its engine: routines, delayed calls and enabled changes are forwarded
 * through the owning gameObject, so most of these calls need the component to be attached first.
 * CallOperation instead looks the operation up in the class's own type table and runs it directly.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

const TypeInfo& Component::StaticType() {
    static TypeInfo* info = new TypeInfo("Component", nullptr);
    return *info;
}

void Component::FixedUpdate() {
    // Reached only when a class has no override, or when an override calls the base; the latter
    // would mark a working callback as idle.
    idleCallbacks |= IdleFixedUpdate;
}

void Component::Update() {
    idleCallbacks |= IdleUpdate;
}

void Component::LateUpdate() {
    idleCallbacks |= IdleLateUpdate;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before attachment only the flag is stored, as there is no engine to tell.
    if (gameObject) gameObject->GetEngine().ComponentEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    // Tests onEnabled rather than enabled, so a component switched on but not yet woken still
    // reads as inactive.
    return gameObject && onEnabled && !destroyPending && gameObject->ActiveInHierarchy();
}

void Component::SetName(const std::string& value) {
    if (gameObject) gameObject->SetName(value);
    name = value;
}

RoutineId Component::StartRoutine(Routine routine) {
    return gameObject->GetEngine().StartRoutine(this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    if (id) gameObject->GetEngine().StopRoutine(this, id);
}
void Component::StopAllRoutines() {
    gameObject->GetEngine().StopAllRoutines(this);
}

void Component::Invoke(const std::string& operation, float delay) {
    gameObject->GetEngine().Invoke(this, operation, delay, 0);
}
void Component::InvokeRepeating(const std::string& operation, float delay, float rate) {
    // The scheduler treats a rate of 0 as a single call, so a tiny positive rate keeps it
    // repeating.
    gameObject->GetEngine().Invoke(this, operation, delay, rate > 0 ? rate : 0.0001f);
}
void Component::CancelInvoke() {
    gameObject->GetEngine().CancelInvoke(this, nullptr);
}
void Component::CancelInvoke(const std::string& operation) {
    gameObject->GetEngine().CancelInvoke(this, &operation);
}
bool Component::IsInvoking(const std::string& operation) const {
    return gameObject->GetEngine().IsInvoking(this, operation);
}

bool Component::CallOperation(const std::string& operation, std::span<const Value> args) {
    const NamedOperation* op = Type().Find(operation, static_cast<int>(args.size()));
    if (!op) return false;
    // Stays false unless the guarded call completes and reports success.
    bool ok = false;
    GuardCallback(this, operation.c_str(), [&] { ok = op->call(this, args); });
    return ok;
}
