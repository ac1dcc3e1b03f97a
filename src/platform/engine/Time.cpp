/*
 * Serves the clock of the current engine: each call looks up Engine::Current() afresh and reads or
 * changes its TimeState, narrowing the double totals to float on the way out.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace Time {
static TimeState& T() {
    return Engine::Current().time;
}
float DeltaTime() {
    return T().deltaTime;
}
float UnscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float FixedDeltaTime() {
    return T().fixedDeltaTime;
}
void SetFixedDeltaTime(float s) {
    // A step of zero or less is ignored and the old one stays.
    T().fixedDeltaTime = s > 0 ? s : T().fixedDeltaTime;
}
float TimeScale() {
    return T().timeScale;
}
void SetTimeScale(float s) {
    T().timeScale = s > 0 ? s : 0;
}
float GameTime() {
    return static_cast<float>(T().time);
}
float UnscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float RealtimeSinceStartup() {
    return static_cast<float>(T().realtimeSinceStartup);
}
float TimeSinceLevelLoad() {
    return static_cast<float>(T().timeSinceLevelLoad);
}
long FrameCount() {
    return T().frameCount;
}
} // namespace Time
