/*
 * Adds degreesPerSecond times the frame's unscaled time, so 12 completes a turn in 30 seconds.
 */
#include "content/garage/Turntable.h"

#include "platform/engine/Time.h"

PR_DESCRIBE(Turntable) {
    type.Property("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::Update() {
    transform->Rotate(Vector3(0, 1, 0), degreesPerSecond * Time::UnscaledDeltaTime());
}
