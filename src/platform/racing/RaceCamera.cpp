/*
 * Trails a target, or the player's vehicle when none is set, by easing towards a point behind and
 * above it. NextView swaps the distance and height that LateUpdate reads.
 */
#include "platform/racing/RaceCamera.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/VehicleController.h"

PR_DESCRIBE(RaceCamera) {
    type.Operation("NextView", &RaceCamera::NextView);
}

void RaceCamera::NextView() {
    if (views.empty()) return;
    view = (view + 1) % static_cast<int>(views.size());
    distance = views[static_cast<size_t>(view)].distance;
    height = views[static_cast<size_t>(view)].height;
}

void RaceCamera::LateUpdate() {
    GameObject* followed = target.Get();
    if (!followed) {
        VehicleController* v = VehicleController::PlayerVehicle();
        if (!v) return;
        followed = v->gameObject;
    }
    Vector3 forward = followed->transform.Forward();
    forward.y = 0;
    // A target pointing straight up or down has no level heading, and normalising a zero vector
    // would give NaN; +z stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vector3(0, 0, 1);
    Vector3 at = followed->transform.Position();
    Vector3 wanted = at - forward * distance + Vector3(0, height, 0);
    // Smoothing 6 at 1/60 s covers a tenth of the gap; the clamp keeps a long frame from
    // overshooting.
    float t = Math::Clamp01(smoothing * Time::DeltaTime());
    Vector3 now = Math::Lerp(transform->Position(), wanted, t);
    // Never fall far behind at speed.
    if (Math::Distance(now, wanted) > distance) now = wanted + glm::normalize(now - wanted) * distance;
    transform->SetPosition(now);
    transform->LookAt(at + forward * lookAhead + Vector3(0, 0.8f, 0));
}
