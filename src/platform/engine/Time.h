#pragma once
// Game time (scaled by the time scale) and real time, as the frame loop keeps them.

struct TimeState {
    float deltaTime = 0; // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f; // longer frames are cut to this
    float timeScale = 1;
    double time = 0; // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    double timeSinceLevelLoad = 0;
    long frameCount = 0;
    bool inFixedStep = false;
};

namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
float TimeScale();
void SetTimeScale(float scale); // negative values are taken as 0
float GameTime();
float UnscaledTime();
float RealtimeSinceStartup();
float TimeSinceLevelLoad();
long FrameCount();
} // namespace Time
