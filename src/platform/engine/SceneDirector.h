#pragma once
// The build list of scenes, the active scene, and when and how the active scene is replaced.
//
// Scenes are numbered in the order they were registered. A single-scene load asked for during a
// frame (LoadScene) happens at the end of that frame, in Advance; LoadSceneNow switches at once,
// outside the frame loop. A switch tells the systems the scene is unloading, removes the objects
// of the outgoing scene (survivors stay), builds the new scene inside a batch and raises
// `loaded`. Background loads (LoadAsync) report progress up to 0.9 over `backgroundLoadSeconds`
// of real time; the oldest one then activates as soon as it is allowed to, one per frame, and
// reads as done with progress 1. A single-scene load wins over background loads: when it
// happens, every background load asked for before is dropped; it reads as done (so nobody waits
// for it forever) and dropped, keeps the progress it had and never activates. Whoever asked for
// a background load may also take it back (Cancel): it reads the same way, and the loads behind
// it go on. Unknown scenes are logged and ignored.

#include "platform/engine/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class LifecycleDriver;
class ObjectStore;
class SystemRegistry;
struct TimeState;

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

// A background scene load. Progress stops at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    // Ended by a single-scene load before it could activate.
    bool IsDropped() const { return dropped; }
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }

private:
    friend class SceneDirector;
    int buildIndex = -1;
    float progress = 0;
    bool done = false;
    bool dropped = false;
    bool allowActivation = true;
    double startedAt = 0;
};

class SceneDirector {
public:
    using Builder = std::function<void()>;

    SceneDirector(TimeState& time, ObjectStore& objects, LifecycleDriver& lifecycle, SystemRegistry& systems);

    // Registering a known name again replaces its builder and keeps its place.
    void Register(const std::string& name, Builder builder);
    int Count() const { return static_cast<int>(scenes.size()); }
    std::string NameAt(int buildIndex) const; // empty when out of range
    int Index(const std::string& name) const; // -1 when unknown

    bool Load(const std::string& name);
    bool Load(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadAsync(int buildIndex);
    void Cancel(const std::shared_ptr<AsyncOperation>& op);
    void ReloadActive();
    bool LoadNow(const std::string& name);
    const SceneInfo& Active() const { return active; }

    // End of frame: background loads progress, then a due switch happens.
    void Advance() {
        if (!backgroundLoads.empty() || requested) SwitchWhenDue();
    }

    Event<const SceneInfo&> loaded;
    float backgroundLoadSeconds = 0.25f;

private:
    struct Entry {
        std::string name;
        Builder build;
    };
    int KnownIndex(const std::string& name) const;
    void SwitchWhenDue();
    void UpdateBackgroundLoads();
    void DropBackgroundLoads();
    void Activate(int buildIndex);

    TimeState& time;
    ObjectStore& objects;
    LifecycleDriver& lifecycle;
    SystemRegistry& systems;
    std::vector<Entry> scenes;
    SceneInfo active;
    std::optional<int> requested;
    std::vector<std::shared_ptr<AsyncOperation>> backgroundLoads;
};
