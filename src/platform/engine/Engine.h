#pragma once
// The frame loop and the world it drives. The engine conducts its parts and forwards the game's
// calls to them:
//  - ObjectStore: the objects of the loaded scenes, destroy queues, templates, lookups;
//  - LifecycleDriver: Awake, OnEnable, Start, the update passes, OnDisable, OnDestroy;
//  - RoutineScheduler: started routines and when they wake;
//  - DelayedCallScheduler: named operations run after a delay;
//  - SceneDirector: the build list, single-scene and background loads, the active scene;
//  - SystemRegistry: the subsystems (input, physics, animation, rendering, sound).
//
// One frame, in order:
//  1. systems' BeginFrame (input); time advances
//  2. fixed steps: FixedUpdate, the physics step with its trigger and contact events, routines
//     waiting for a fixed step (none while the time scale is 0)
//  3. Start for components that have not started, then Update
//  4. routines resume; delayed named operations fire
//  5. systems' Animate (animation and IK), then LateUpdate
//  6. systems' Render, then routines waiting for the end of the frame
//  7. destroyed objects are removed; a requested single-scene load, or else a completed
//     background load, switches the scene

#include "platform/engine/DelayedCallScheduler.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/GuardCallback.h"
#include "platform/engine/LifecycleDriver.h"
#include "platform/engine/ObjectStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/RunContext.h"
#include "platform/engine/SceneDirector.h"
#include "platform/engine/SystemRegistry.h"
#include "platform/engine/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

private:
    // Declared before the members that refer to them; the run's state outlives them all.
    RunContext context;
    SystemRegistry systems;
    RoutineScheduler routines{time};
    DelayedCallScheduler calls{time};
    LifecycleDriver lifecycle{routines, calls};
    ObjectStore store{*this, lifecycle, time};
    SceneDirector scenes{time, store, lifecycle, systems};

public:
    // Objects.
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr) {
        return store.Create(name, parent);
    }
    void Destroy(GameObject* object, float delay = 0) { store.Destroy(object, delay); }
    void Destroy(Component* component) { store.Destroy(component); }
    // Removes at once; for scene unloads and tests, not for game code in the middle of a frame.
    void DestroyImmediate(GameObject* object) { store.RemoveNow(object); }
    void DontDestroyOnLoad(GameObject* object) { store.DontDestroyOnLoad(object); }
    GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
        return store.Instantiate(prefab, parent);
    }
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) {
        return store.Instantiate(prefab, position, rotation, parent);
    }
    // Copies an object built from a template; an object without one cannot be copied (logged).
    GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) {
        return store.Instantiate(original, position, rotation, parent);
    }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return store.Objects(); }

    // Finds among objects active in the hierarchy (all objects with includeInactive).
    template <typename T> T* FindObjectOfType(bool includeInactive = false) const {
        return store.FindOfType<T>(includeInactive);
    }
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        return store.FindAllOfType<T>(includeInactive);
    }
    GameObject* FindObject(const std::string& nameOrPath) const { return store.Find(nameOrPath); }
    std::vector<GameObject*> RootObjects() const { return store.Roots(); }

    // While a batch is open, new components wait; closing the outermost batch wakes them all in
    // creation order, so that scene builders and templates see their whole tree from Awake.
    void BeginBatch() { lifecycle.BeginBatch(); }
    void EndBatch() { lifecycle.EndBatch(); }

    // Scenes. The build list is the order of registration.
    using SceneBuilder = SceneDirector::Builder;
    void RegisterScene(const std::string& name, SceneBuilder builder) {
        scenes.Register(name, std::move(builder));
    }
    bool HasScene(const std::string& name) const { return scenes.Index(name) >= 0; }
    int SceneCount() const { return scenes.Count(); }
    std::string SceneNameAt(int buildIndex) const { return scenes.NameAt(buildIndex); }
    int SceneIndex(const std::string& name) const { return scenes.Index(name); } // -1 when unknown
    // Single-scene loads happen at the end of the frame. Unknown scenes are logged and ignored.
    bool LoadScene(const std::string& name) { return scenes.Load(name); }
    bool LoadScene(int buildIndex) { return scenes.Load(buildIndex); }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name) { return scenes.LoadAsync(name); }
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) { return scenes.LoadAsync(buildIndex); }
    // Takes a background load back before it activates; it reads as done and dropped.
    void CancelSceneLoad(const std::shared_ptr<AsyncOperation>& op) { scenes.Cancel(op); }
    void ReloadActiveScene() { scenes.ReloadActive(); }
    const SceneInfo& ActiveScene() const { return scenes.Active(); }
    // Loads at once, outside the frame loop (start-up and tests).
    bool LoadSceneNow(const std::string& name) { return scenes.LoadNow(name); }
    Event<const SceneInfo&>& sceneLoaded = scenes.loaded;
    // How long a background load takes to reach 0.9, in real seconds.
    float& backgroundLoadSeconds = scenes.backgroundLoadSeconds;

    // Subsystems, one per type, created on first use.
    template <typename T> T& System() { return systems.Get<T>(); }
    template <typename T> T* FindSystem() const { return systems.Find<T>(); }
    template <typename T> void InstallSystem(std::unique_ptr<T> system) {
        systems.Install(std::move(system));
    }

    // Routines and delayed operations (reached through Component).
    RoutineId StartRoutine(Component* owner, Routine routine) {
        return routines.Start(owner, std::move(routine));
    }
    void StopRoutine(Component* owner, RoutineId id) { routines.Stop(owner, id); }
    void StopAllRoutines(Component* owner) { routines.StopAll(owner); }
    size_t RunningRoutineCount() const { return routines.RunningCount(); }
    void Invoke(Component* owner, const std::string& operation, float delay, float rate) {
        calls.Schedule(owner, operation, delay, rate);
    }
    void CancelInvoke(Component* owner, const std::string* operation) { calls.Cancel(owner, operation); }
    bool IsInvoking(const Component* owner, const std::string& operation) const {
        return calls.IsScheduled(owner, operation);
    }

    // Lifecycle hooks used by GameObject and Component.
    void ComponentAttached(Component* c) { lifecycle.Attached(c); }
    void ComponentEnabledChanged(Component* c) { lifecycle.EnabledChanged(c); }
    void RefreshActive(GameObject* object) { lifecycle.RefreshActive(object); }

private:
    void AdvanceTime(float unscaledDt);
    void RunFixedSteps();

    double fixedAccumulator = 0;
    Engine* previous = nullptr;
};
