/*
 * Update gathers game time and calls Sweep once per interval. Sweep finds chunks through their
 * NextTrigger and cars through their tag, and does nothing without a player to measure from.
 */
#include "checkpoint/TrackCleaner.h"

#include "checkpoint/NextTrigger.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshRenderer.h"

PR_DESCRIBE(TrackCleaner) {
    type.Property("keepBehind", &TrackCleaner::keepBehind);
    type.Property("removed", &TrackCleaner::Removed);
}

void TrackCleaner::Update() {
    timer += Engine::Current().time.deltaTime;
    if (timer < interval) return;
    timer = 0;
    Sweep();
}

void TrackCleaner::Sweep() {
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) return;
    Engine& engine = Engine::Current();
    // With the player at z 500 and keepBehind at 60, the limit is 440.
    float limit = player->transform.Position().z - keepBehind;
    for (NextTrigger* trigger : engine.FindObjectsOfType<NextTrigger>()) {
        GameObject* root = trigger->root.Get();
        auto* mesh = root ? root->GetComponent<MeshRenderer>() : nullptr;
        // The far edge decides, so a chunk goes only when its whole mesh lies behind the limit.
        if (!mesh || mesh->GetBounds().Max().z >= limit) continue;
        // NextTrigger detached this group from the chunk, so destroying the root alone would leave
        // it behind.
        if (GameObject* group = trigger->vehicles.Get()) engine.Destroy(group);
        engine.Destroy(root);
        ++removed;
    }
    for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic Car"))
        if (car->transform.Position().z < limit) {
            engine.Destroy(car);
            ++removed;
        }
}
