#include "platform/engine/Engine.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cstdlib>

static Engine* currentEngine = nullptr;

Engine::Engine() : previous(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    // Tear down in an orderly way so that OnDisable/OnDestroy still see a working engine.
    store.RemoveAll();
    routines.Clear();
    calls.Clear();
    store.Clear();
    systems.Clear();
    if (currentEngine == this) currentEngine = previous;
}

Engine& Engine::Current() {
    if (!currentEngine) {
        // A game with no engine cannot go on; this is a programmer error, not bad input.
        Log::Error("no engine is running");
        std::abort();
    }
    return *currentEngine;
}

Engine* Engine::CurrentOrNull() {
    return currentEngine;
}

void Engine::Step(float unscaledDt) {
    if (!(unscaledDt >= 0)) unscaledDt = 0; // also catches NaN
    ++time.frameCount;

    // 1. input; time advances
    systems.ForEach([&](EngineSystem& s) { s.BeginFrame(); });
    AdvanceTime(unscaledDt);

    // 2. fixed steps
    RunFixedSteps();

    // 3. Start, then Update
    lifecycle.RunStarts();
    lifecycle.ForEachUpdating(&Component::Update, Component::IdleUpdate, "Update");

    // 4. routines and delayed operations
    routines.Resume(WaitKind::NextFrame);
    calls.Fire();

    // 5. animation, then LateUpdate
    systems.ForEach([&](EngineSystem& s) { s.Animate(); });
    lifecycle.ForEachUpdating(&Component::LateUpdate, Component::IdleLateUpdate, "LateUpdate");

    // 6. render, then end-of-frame routines
    systems.ForEach([&](EngineSystem& s) { s.Render(); });
    routines.Resume(WaitKind::EndOfFrame);

    // 7. removals and scene switches
    store.RemoveDestroyed();
    scenes.Advance();
    systems.ForEach([&](EngineSystem& s) { s.EndFrame(); });
    lifecycle.Compact();
    routines.Compact();
    calls.Compact();
}

// The scaled frame time is the real one, cut to the maximum, times the time scale.
void Engine::AdvanceTime(float unscaledDt) {
    time.unscaledDeltaTime = unscaledDt;
    float cut = std::min(unscaledDt, time.maximumDeltaTime);
    time.deltaTime = cut * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaledDt;
    time.realtimeSinceStartup += unscaledDt;
    time.timeSinceLevelLoad += time.deltaTime;
}

// As many fixed steps as the scaled time allows; inside one, deltaTime is the fixed step.
void Engine::RunFixedSteps() {
    if (!(time.timeScale > 0 && time.fixedDeltaTime > 0)) return;
    fixedAccumulator += time.deltaTime;
    float frameDelta = time.deltaTime;
    while (fixedAccumulator >= time.fixedDeltaTime - 1e-9) {
        fixedAccumulator -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        lifecycle.ForEachUpdating(&Component::FixedUpdate, Component::IdleFixedUpdate, "FixedUpdate");
        systems.ForEach([&](EngineSystem& s) { s.PhysicsStep(time.fixedDeltaTime); });
        routines.Resume(WaitKind::FixedStep);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }
}
