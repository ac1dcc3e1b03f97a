/*
 * Moves the camera along z alone, leaving x, y and rotation as they are. Start launches a routine
 * that looks up the player once, at the end of the frame, and Update does nothing until that
 * routine has set started.
 */
#include "checkpoint/CameraFollow.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

PR_DESCRIBE(CameraFollow) {
    type.Property("zOffset", &CameraFollow::zOffset);
    type.Property("isFinished", &CameraFollow::isFinished);
    type.Property("started", &CameraFollow::Started);
}

void CameraFollow::Start() {
    StartRoutine(FindTarget());
}

Routine CameraFollow::FindTarget() {
    co_await WaitForEndOfFrame(); // the bike the scene places exists by now
    target = GameObject::FindWithTag("Player");
    if (!target) Log::Error("follow camera: nothing tagged Player to follow");
    started = true;
}

void CameraFollow::Update() {
    if (!started) return;
    Vector3 p = transform->Position();
    if (isFinished) {
        // A camera behind the player has a negative offset, so subtracting it moves forward: -14
        // gives 14 units per second.
        p.z -= zOffset * Engine::Current().time.deltaTime;
    } else {
        GameObject* t = target.Get();
        if (!t) return;
        p.z = t->transform.Position().z + zOffset;
    }
    transform->SetPosition(p);
}
