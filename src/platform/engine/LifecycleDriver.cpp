/*
 * Moves components through waking, enabling, starting, updating and retiring, using flags on each
 * component so that Awake and Start run once. Attaching, enabling and hierarchy changes lead to
 * Activate, Enable or Disable, and the last two maintain the update list. Enable also queues the
 * first Start, and ForEachUpdating passes over the component until RunPendingStarts has reached
 * it. Deactivate must come before Retire: the update list holds raw pointers, and Retire does not
 * take the component out of it.
 */
#include "platform/engine/LifecycleDriver.h"

#include "platform/engine/DelayedCallScheduler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardCallback.h"
#include "platform/engine/RoutineScheduler.h"

LifecycleDriver::LifecycleDriver(RoutineScheduler& routines, DelayedCallScheduler& calls)
    : routines(routines), calls(calls) {}

void LifecycleDriver::BeginBatch() {
    ++batchDepth;
}

void LifecycleDriver::EndBatch() {
    if (batchDepth == 0) return;
    if (--batchDepth > 0) return;
    for (size_t i = 0; i < pendingActivation.size(); ++i) {
        // An earlier callback in this loop may have destroyed or deactivated a later entry, hence
        // the weak reference and the fresh activity test.
        Component* c = pendingActivation[i].Get();
        if (c && c->gameObject->activeInHierarchy) Activate(c);
    }
    pendingActivation.clear();
}

void LifecycleDriver::Attached(Component* c) {
    if (!c->gameObject->activeInHierarchy) return;
    if (batchDepth > 0)
        pendingActivation.push_back(c);
    else
        Activate(c);
}

void LifecycleDriver::EnabledChanged(Component* c) {
    // A component that has not woken needs nothing here, since Activate reads `enabled` when it
    // wakes.
    if (c->destroyPending || !c->awoken || !c->gameObject->activeInHierarchy) return;
    if (c->enabled && !c->onEnabled)
        Enable(c);
    else if (!c->enabled && c->onEnabled)
        Disable(c);
}

void LifecycleDriver::Activate(Component* c) {
    if (c->destroyPending) return;
    if (!c->awoken) {
        // Set before the call, so that an Awake which leads back into Activate does not run twice.
        c->awoken = true;
        Ref<Component> alive(c);
        GuardCallback(c, "Awake", [&] { c->Awake(); });
        if (!alive || c->destroyPending) return;
    }
    // Tested after Awake, which may have switched the component or its object off, or already
    // caused it to be enabled.
    if (c->enabled && !c->onEnabled && c->gameObject->activeInHierarchy) Enable(c);
}

void LifecycleDriver::Enable(Component* c) {
    c->onEnabled = true;
    c->updateSlot = static_cast<int>(updating.size());
    updating.push_back(c);
    // `startPending` prevents a second queue entry when a component is disabled and enabled again
    // before its Start.
    if (!c->started && !c->startPending) {
        c->startPending = true;
        pendingStart.push_back(c);
    }
    GuardCallback(c, "OnEnable", [&] { c->OnEnable(); });
}

void LifecycleDriver::Disable(Component* c) {
    c->onEnabled = false;
    if (c->updateSlot >= 0) {
        // Emptied rather than erased, so a running update pass keeps its index and the other
        // components' slots stay right.
        updating[static_cast<size_t>(c->updateSlot)] = nullptr;
        c->updateSlot = -1;
        updatingHasHoles = true;
    }
    GuardCallback(c, "OnDisable", [&] { c->OnDisable(); });
}

void LifecycleDriver::Deactivate(Component* c) {
    if (c->onEnabled) Disable(c);
}

void LifecycleDriver::Retire(Component* c) {
    if (c->awoken) GuardCallback(c, "OnDestroy", [&] { c->OnDestroy(); });
    routines.StopAll(c);
    calls.Cancel(c, nullptr);
}

void LifecycleDriver::RefreshActive(GameObject* o) {
    GameObject* parent = o->Parent();
    SetHierarchyActive(o, parent ? parent->activeInHierarchy : true);
}

void LifecycleDriver::SetHierarchyActive(GameObject* o, bool parentActive) {
    bool now = o->activeSelf && parentActive;
    // Descendants depend on this object only through this flag, so an unchanged value ends the
    // walk here.
    if (now == o->activeInHierarchy) return;
    o->activeInHierarchy = now;
    Ref<GameObject> alive(o);
    if (now) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (batchDepth > 0)
                pendingActivation.push_back(c);
            else
                Activate(c);
            if (!alive || !o->activeInHierarchy) return;
        }
    } else {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c->onEnabled) Disable(c);
            // Done for disabled components too, because Disable by itself leaves routines running.
            routines.StopAll(c);
        }
    }
    std::vector<Transform*> children = o->transform.Children();
    for (Transform* t : children)
        SetHierarchyActive(t->gameObject, o->activeInHierarchy);
}

void LifecycleDriver::RunPendingStarts() {
    // Fixes the size of this pass: with 3 queued, a fourth added by a Start callback survives the
    // erase below and waits for the next pass.
    size_t n = pendingStart.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart[i].Get();
        if (!c) continue;
        // Cleared even if Start is then skipped, so a component disabled in the meantime is queued
        // again by its next Enable.
        c->startPending = false;
        if (c->destroyPending || !c->onEnabled || c->started) continue;
        c->started = true;
        GuardCallback(c, "Start", [&] { c->Start(); });
    }
    pendingStart.erase(pendingStart.begin(), pendingStart.begin() + static_cast<long>(n));
}

void LifecycleDriver::ForEachUpdating(void (Component::*callback)(), uint8_t idle, const char* what) {
    // The size is read afresh each time: a component re-enabled during the pass is appended and
    // still reached, while a new one is skipped because it has not started.
    for (size_t i = 0; i < updating.size(); ++i) {
        Component* c = updating[i];
        if (!c || c->destroyPending || !c->started || (c->idleCallbacks & idle)) continue;
        GuardCallback(c, what, [&] { (c->*callback)(); });
    }
}

void LifecycleDriver::CloseHoles() {
    // Shifts entries down in order and renumbers their slots: A, null, B becomes A, B, with B's
    // slot going from 2 to 1.
    size_t w = 0;
    for (size_t r = 0; r < updating.size(); ++r)
        if (updating[r]) {
            updating[w] = updating[r];
            updating[w]->updateSlot = static_cast<int>(w);
            ++w;
        }
    updating.resize(w);
    updatingHasHoles = false;
}
