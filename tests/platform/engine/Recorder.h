#pragma once
// A component that writes every callback it receives into a shared list.

#include "platform/engine/Engine.h"

#include <string>
#include <vector>

class Recorder : public Component {
    PR_COMPONENT(Recorder, Component)
public:
    explicit Recorder(std::vector<std::string>* log = nullptr, std::string label = "")
        : log(log), label(std::move(label)) {}
    std::vector<std::string>* log;
    std::string label;
    int updates = 0;
    int fixedUpdates = 0;

    void Note(const std::string& what) {
        if (log) log->push_back(label.empty() ? what : label + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override {
        ++fixedUpdates;
        Note("FixedUpdate");
    }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // Named operations for messages and delayed calls.
    int pings = 0;
    int lastValue = 0;
    void Ping() {
        ++pings;
        Note("Ping");
    }
    void SetValue(int v) { lastValue = v; }
};

// Steps the engine with a fixed frame time.
inline void StepFrames(Engine& engine, int frames, float dt = 1.f / 60) {
    for (int i = 0; i < frames; ++i)
        engine.Step(dt);
}
