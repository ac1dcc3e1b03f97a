/*
 * Circles this object around a target while the target itself turns about the vertical axis, by a
 * fixed step each update or, with button 0 held, by the pointer's sideways movement.
 */
#include "checkpoint/CamRotate.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/input/Input.h"

PR_DESCRIBE(CamRotate) {}

void CamRotate::Update() {
    GameObject* t = target.Get();
    if (!t) return;
    Engine& engine = Engine::Current();
    // Orbit about the world up axis through the target.
    Quaternion turn = Math::AngleAxis(20.f * engine.time.deltaTime, Vector3(0, 1, 0));
    Vector3 centre = t->transform.Position();
    // The same turn goes to offset and rotation, so distance and view of the target stay constant.
    transform->SetPositionAndRotation(centre + turn * (transform->Position() - centre),
                                      turn * transform->Rotation());

    const Input* in = engine.FindSystem<Input>();
    if (in && in->GetMouseButtonDown(0)) {
        // The press only records where the drag starts; otherwise the target would jump by the
        // distance from the previous drag's end.
        prevPos = Vector3(in->PointerPosition(), 0);
    } else if (in && in->GetMouseButton(0)) {
        Vector2 now = in->PointerPosition();
        t->transform.Rotate(Vector3(0, 1, 0), (now.x - prevPos.x) / 5.f);
        prevPos = Vector3(now, 0);
    } else {
        t->transform.Rotate(Vector3(0, 1, 0), 0.5f);
    }
}
