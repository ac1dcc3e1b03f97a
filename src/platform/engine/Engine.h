#pragma once
// The frame loop and the world it drives: objects, lifecycle, routines, delayed operations,
// time, scenes and the subsystems (physics, animation, rendering) that plug into a frame.
//
// One frame, in order:
//  1. systems' BeginFrame (input); time advances
//  2. fixed steps: FixedUpdate, the physics step with its trigger and contact events, routines
//     waiting for a fixed step (none while the time scale is 0)
//  3. Start for components that have not started, then Update
//  4. routines resume; delayed named operations fire
//  5. systems' Animate (animation and IK), then LateUpdate
//  6. systems' Render, then routines waiting for the end of the frame
//  7. destroyed objects are removed; a requested scene switch happens

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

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
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }

private:
    friend class Engine;
    int buildIndex = -1;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
    double startedAt = 0;
};

// A subsystem that takes part in every frame.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float dt) {}
    virtual void Animate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Before the objects of the outgoing scene are destroyed.
    virtual void SceneUnloading() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the game runs in (the last one created and still alive).
    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `unscaledDt` seconds of real time.
    void Step(float unscaledDt);

    TimeState time;
    RandomSource random;
    // The state of this run that helpers like Screen and Resources keep (see RunContext.h).
    RunContext& Context() { return context; }

    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
    void Destroy(GameObject* object, float delay = 0);
    void Destroy(Component* component);
    // Removes at once; for scene unloads and tests, not for game code in the middle of a frame.
    void DestroyImmediate(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    // Copies an object built from a template; an object without one cannot be copied (logged).
    GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

    // Finds among objects active in the hierarchy (all objects with includeInactive).
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects)
            if (!o->destroyPending && (includeInactive || o->activeInHierarchy))
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects)
            if (!o->destroyPending && (includeInactive || o->activeInHierarchy))
                for (T* c : o->GetComponents<T>()) out.push_back(c);
        return out;
    }
    GameObject* FindObject(const std::string& nameOrPath) const;
    std::vector<GameObject*> RootObjects() const;

    // While a batch is open, new components wait; closing the outermost batch wakes them all in
    // creation order, so that scene builders and templates see their whole tree from Awake.
    void BeginBatch();
    void EndBatch();

    // Scenes. The build list is the order of registration.
    using SceneBuilder = std::function<void()>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    int SceneCount() const { return static_cast<int>(scenes.size()); }
    std::string SceneNameAt(int buildIndex) const;
    int SceneIndex(const std::string& name) const; // -1 when unknown
    // Single-scene loads happen at the end of the frame. Unknown scenes are logged and ignored.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    void ReloadActiveScene();
    const SceneInfo& ActiveScene() const { return activeScene; }
    // Loads at once, outside the frame loop (start-up and tests).
    bool LoadSceneNow(const std::string& name);
    Event<const SceneInfo&> sceneLoaded;
    // How long a background load takes to reach 0.9, in real seconds.
    float backgroundLoadSeconds = 0.25f;

    // Subsystems, one per type, created on first use.
    template <typename T> T& System() {
        if (T* s = FindSystem<T>()) return *s;
        auto s = std::make_unique<T>();
        T* raw = s.get();
        systems.push_back({std::type_index(typeid(T)), std::move(s)});
        return *raw;
    }
    template <typename T> T* FindSystem() const {
        for (auto& [type, s] : systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <typename T> void InstallSystem(std::unique_ptr<T> system) {
        systems.push_back({std::type_index(typeid(T)), std::move(system)});
    }

    // Routines and delayed operations (reached through Component).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineId id);
    void StopAllRoutines(Component* owner);
    size_t RunningRoutineCount() const;
    void Invoke(Component* owner, const std::string& operation, float delay, float rate);
    void CancelInvoke(Component* owner, const std::string* operation);
    bool IsInvoking(const Component* owner, const std::string& operation) const;

    // Lifecycle hooks used by GameObject and Component.
    void ComponentAttached(Component* c);
    void ComponentEnabledChanged(Component* c);
    void RefreshActive(GameObject* object);


private:
    struct RoutineRecord;
    struct InvokeRecord;
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };

    template <typename F> void ForEachSystem(F&& f);
    void Activate(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void SetHierarchyActive(GameObject* o, bool parentActive);
    void RunStarts();
    void ForEachUpdating(void (Component::*callback)(), const char* what);
    void ResumeRoutines(WaitKind kind);
    bool StepRoutine(RoutineRecord& r);
    void FireInvokes();
    void FlushDestroyed();
    void RemoveNow(GameObject* o);
    void CompactLists();
    void ApplySceneRequest();
    void ActivateScene(int buildIndex);
    void UpdateAsyncLoads();
    GameObject* BuildFromPrefab(const Prefab& prefab, Transform* parent);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> updating; // enabled and active; null slots are compacted at frame end
    bool updatingHasHoles = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> pendingActivation;
    int batchDepth = 0;
    std::vector<std::unique_ptr<RoutineRecord>> routines;
    std::vector<std::unique_ptr<InvokeRecord>> invokes;
    uint64_t nextRoutineId = 1;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    double fixedAccumulator = 0;

    struct SceneEntry {
        std::string name;
        SceneBuilder build;
    };
    std::vector<SceneEntry> scenes;
    SceneInfo activeScene;
    int sceneSerial = 1; // scene id of objects in the active scene; 0 marks surviving objects
    std::optional<int> requestedScene;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems;
    Engine* previous = nullptr;
    RunContext context;
};

// Runs one game callback. An exception ends only that callback, with a line in the error log,
// the way a faulty callback behaves in a managed engine.
void ReportCallbackFailure(const Component* c, const char* what, const char* message);
template <typename F> void GuardCallback(const Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ReportCallbackFailure(c, what, e.what());
    } catch (...) {
        ReportCallbackFailure(c, what, "unknown exception");
    }
}
