#include "content/prefabs/PickupSpin.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/render/Renderer.h"

#include <cmath>

PR_DESCRIBE(PickupSpin) {}

void PickupSpin::Update() {
    GameObject* o = look.Get();
    if (!o) return;
    // Only a look turns: a run that draws nothing (headless) leaves the pickups still.
    Renderer* renderer = gameObject->GetEngine().FindSystem<Renderer>();
    if (renderer && !renderer->BuildsFrames()) return;
    // Every pickup turns in step: the turn depends on the game clock only, so it is worked out
    // once for all of them.
    static float lastTime = -1, lastSpeed = 0;
    static Quaternion turn{1, 0, 0, 0};
    float now = Time::GameTime();
    if (now != lastTime || degreesPerSecond != lastSpeed) {
        lastTime = now;
        lastSpeed = degreesPerSecond;
        turn = Math::AngleAxis(std::fmod(now * degreesPerSecond, 360.f), Vector3(0, 1, 0));
    }
    o->transform.SetLocalRotation(turn);
}
