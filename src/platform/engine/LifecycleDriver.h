#pragma once
// When each component's lifecycle callbacks run, and the list of components that update.
//
// Awake runs when a component first belongs to an object active in the hierarchy, OnEnable then
// (if it is enabled) and at every re-activation, Start once in the frame's start pass, then the
// update passes (FixedUpdate, Update, LateUpdate) reach it every frame while it stays enabled
// and active. Going inactive runs OnDisable and stops the component's routines. While a batch is
// open, components that would wake wait; closing the outermost batch wakes them all in creation
// order, so scene builders and templates see their whole tree from Awake. The update list keeps
// the order in which components were enabled; a disabled one leaves a hole, skipped at once and
// closed by Compact at the end of the frame.

#include "platform/engine/Object.h"

#include <vector>

class Component;
class DelayedCallScheduler;
class GameObject;
class RoutineScheduler;

class LifecycleDriver {
public:
    LifecycleDriver(RoutineScheduler& routines, DelayedCallScheduler& calls);

    void BeginBatch();
    void EndBatch();

    // Hooks for GameObject and Component.
    void Attached(Component* c);
    void EnabledChanged(Component* c);
    // Follows a change of the object's own switch or its parent, down its subtree.
    void RefreshActive(GameObject* object);

    // The frame's passes. The quick checks stay inline: most frames have nothing to start or
    // close up.
    void RunStarts() {
        if (!pendingStart.empty()) RunPendingStarts();
    }
    // `idle` is the callback's bit in Component::IdleBit: a component whose class leaves the
    // callback empty says so on its first call and is passed over from then on.
    void ForEachUpdating(void (Component::*callback)(), uint8_t idle, const char* what);
    void Compact() {
        if (updatingHasHoles) CloseHoles();
    }

    // The two steps of removing a component: OnDisable if it is enabled, then OnDestroy if it
    // woke, after which its routines and delayed calls end.
    void Deactivate(Component* c);
    void Retire(Component* c);

private:
    void Activate(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void SetHierarchyActive(GameObject* o, bool parentActive);
    void RunPendingStarts();
    void CloseHoles();

    RoutineScheduler& routines;
    DelayedCallScheduler& calls;
    std::vector<Component*> updating; // enabled and active; null slots are compacted at frame end
    bool updatingHasHoles = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> pendingActivation;
    int batchDepth = 0;
};
