#include "content/prefabs/PickupSpin.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

#include <cmath>

PR_DESCRIBE(PickupSpin) {}

void PickupSpin::Update() {
    if (GameObject* o = look.Get()) {
        float angle = std::fmod(Time::GameTime() * degreesPerSecond, 360.f);
        o->transform.SetLocalRotation(Math::AngleAxis(angle, Vector3(0, 1, 0)));
    }
}
