/*
 * Replaces the active scene by running its registered builder between clearing the old objects and
 * raising `loaded`. Load only records a build index and LoadAsync only queues an operation;
 * SwitchWhenDue acts on them later and takes a recorded index before it looks at the queue.
 * LoadNow goes straight to the switch. All these routes end in Activate, which works on the clock,
 * object store, lifecycle driver and systems held by reference, so those must outlive the
 * director.
 */
#include "platform/engine/SceneDirector.h"

#include "platform/engine/LifecycleDriver.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <algorithm>

SceneDirector::SceneDirector(TimeState& time, ObjectStore& objects, LifecycleDriver& lifecycle,
                             SystemRegistry& systems)
    : time(time), objects(objects), lifecycle(lifecycle), systems(systems) {}

void SceneDirector::Register(const std::string& name, Builder builder) {
    for (auto& s : scenes)
        if (s.name == name) {
            // Replaced in place, so build indexes already recorded or queued still mean the same
            // scene name.
            s.build = std::move(builder);
            return;
        }
    scenes.push_back({name, std::move(builder)});
}

int SceneDirector::Index(const std::string& name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The build index of a scene asked for by name; -1, logged, when there is no such scene.
int SceneDirector::KnownIndex(const std::string& name) const {
    int i = Index(name);
    if (i < 0)
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it has not been added to the build settings");
    return i;
}

std::string SceneDirector::NameAt(int i) const {
    if (i < 0 || i >= Count()) return {};
    return scenes[static_cast<size_t>(i)].name;
}

bool SceneDirector::Load(const std::string& name) {
    int i = KnownIndex(name);
    if (i < 0) return false;
    // There is one slot for the request, so the last valid Load before the switch wins; an unknown
    // name leaves an earlier request standing.
    requested = i;
    return true;
}

bool SceneDirector::Load(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count()) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded: the build list has ", Count(),
                   " scenes");
        return false;
    }
    requested = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadAsync(const std::string& name) {
    int i = KnownIndex(name);
    if (i < 0) return nullptr;
    return LoadAsync(i);
}

std::shared_ptr<AsyncOperation> SceneDirector::LoadAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= Count()) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded in the background");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    op->startedAt = time.realtimeSinceStartup;
    backgroundLoads.push_back(op);
    return op;
}

void SceneDirector::Cancel(const std::shared_ptr<AsyncOperation>& op) {
    auto it = std::find(backgroundLoads.begin(), backgroundLoads.end(), op);
    // A null operation ends here too, since the queue never holds one.
    if (it == backgroundLoads.end()) return; // done already, or never begun
    op->done = true;
    op->dropped = true;
    backgroundLoads.erase(it);
}

void SceneDirector::ReloadActive() {
    if (active.IsValid()) Load(active.buildIndex);
}

bool SceneDirector::LoadNow(const std::string& name) {
    int i = KnownIndex(name);
    if (i < 0) return false;
    DropBackgroundLoads();
    Activate(i);
    return true;
}

void SceneDirector::SwitchWhenDue() {
    if (requested) {
        int i = *requested;
        // Cleared before the builder runs, so that a Load made by the builder itself is kept for
        // the next Advance.
        requested.reset();
        DropBackgroundLoads();
        Activate(i);
        return;
    }
    UpdateBackgroundLoads();
}

void SceneDirector::UpdateBackgroundLoads() {
    if (backgroundLoads.empty()) return;
    for (auto& op : backgroundLoads) {
        double elapsed = time.realtimeSinceStartup - op->startedAt;
        // With 0.25 s to load and 0.125 s elapsed the share is 0.5 and the progress 0.45. A
        // duration of zero or less counts as finished at once.
        float share = backgroundLoadSeconds > 0 ? static_cast<float>(elapsed / backgroundLoadSeconds) : 1.f;
        op->progress = std::min(0.9f, 0.9f * share);
    }
    // One load at a time activates, in the order they were asked for.
    auto op = backgroundLoads.front();
    if (op->progress >= 0.9f && op->allowActivation) {
        // Taken off the queue first, because the builder may queue or drop loads itself; the local
        // pointer keeps the operation alive meanwhile.
        backgroundLoads.erase(backgroundLoads.begin());
        Activate(op->buildIndex);
        op->progress = 1.f;
        op->done = true;
    }
}

void SceneDirector::DropBackgroundLoads() {
    for (auto& op : backgroundLoads) {
        op->done = true;
        op->dropped = true;
    }
    backgroundLoads.clear();
}

void SceneDirector::Activate(int buildIndex) {
    systems.ForEach([&](EngineSystem& s) { s.SceneUnloading(); });
    objects.ClearScene();
    // Set before the build, so that the builder already sees the new scene as active and its level
    // time as 0.
    active = SceneInfo{scenes[static_cast<size_t>(buildIndex)].name, buildIndex};
    time.timeSinceLevelLoad = 0;
    lifecycle.BeginBatch();
    try {
        scenes[static_cast<size_t>(buildIndex)].build();
    } catch (const std::exception& e) {
        // The failed scene stays active with whatever was built so far; the batch is still closed
        // and `loaded` still raised.
        Log::Error("building scene '", active.name, "' failed: ", e.what());
    }
    lifecycle.EndBatch();
    Log::Plain("scene '", active.name, "' loaded");
    loaded.Invoke(active);
}
