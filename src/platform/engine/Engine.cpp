#include "platform/engine/Engine.h"

#include "platform/engine/RoutineStack.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <unordered_set>

// ---------------------------------------------------------------------------------------------
// Sections: engine lifetime · frame loop · lifecycle · objects · routines · delayed operations ·
// scenes
// ---------------------------------------------------------------------------------------------

struct Engine::RoutineRecord {
    uint64_t id = 0;
    Ref<Component> owner;
    RoutineStack stack;
    WaitCondition wait;
    long setFrame = 0;
    bool running = false;
    bool cancelled = false;
    bool finished = false;
};

struct Engine::InvokeRecord {
    Ref<Component> owner;
    std::string operation;
    const NamedOperation* op = nullptr; // found once: a class's table never changes
    double at = 0;
    float rate = 0;
    bool repeating = false;
    bool cancelled = false;
    long setFrame = 0;
};

static Engine* currentEngine = nullptr;

// A hook may create another system; walking by index keeps that safe (the new one joins in).
template <typename F> void Engine::ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems.size(); ++i)
        f(*systems[i].second);
}

// An object and all its descendants, each parent before its children, children in order.
static std::vector<GameObject*> Subtree(GameObject* root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        auto& kids = g->transform.Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject);
    }
    return subtree;
}

void ReportCallbackFailure(const Component* c, const char* what, const char* message) {
    std::string who = c ? c->Type().Name() : std::string("?");
    std::string on = (c && c->gameObject) ? c->gameObject->GetName() : std::string("?");
    Log::Error(who, ".", what, " on '", on, "' failed: ", message);
}

// ---- engine lifetime ----------------------------------------------------------------------------

Engine::Engine() : previous(currentEngine) {
    currentEngine = this;
}

Engine::~Engine() {
    // Tear down in an orderly way so that OnDisable/OnDestroy still see a working engine.
    std::vector<GameObject*> roots = RootObjects();
    for (GameObject* r : roots)
        RemoveNow(r);
    routines.clear();
    invokes.clear();
    objects.clear();
    systems.clear();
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

// ---- frame loop ---------------------------------------------------------------------------------

void Engine::Step(float unscaledDt) {
    if (!(unscaledDt >= 0)) unscaledDt = 0; // also catches NaN
    ++time.frameCount;

    // 1. input; time advances
    ForEachSystem([&](EngineSystem& s) { s.BeginFrame(); });
    time.unscaledDeltaTime = unscaledDt;
    float cut = std::min(unscaledDt, time.maximumDeltaTime);
    time.deltaTime = cut * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += unscaledDt;
    time.realtimeSinceStartup += unscaledDt;
    time.timeSinceLevelLoad += time.deltaTime;

    // 2. fixed steps
    if (time.timeScale > 0 && time.fixedDeltaTime > 0) {
        fixedAccumulator += time.deltaTime;
        float frameDelta = time.deltaTime;
        while (fixedAccumulator >= time.fixedDeltaTime - 1e-9) {
            fixedAccumulator -= time.fixedDeltaTime;
            time.fixedTime += time.fixedDeltaTime;
            time.inFixedStep = true;
            time.deltaTime = time.fixedDeltaTime;
            ForEachUpdating(&Component::FixedUpdate, "FixedUpdate");
            ForEachSystem([&](EngineSystem& s) { s.PhysicsStep(time.fixedDeltaTime); });
            ResumeRoutines(WaitKind::FixedStep);
            time.inFixedStep = false;
            time.deltaTime = frameDelta;
        }
    }

    // 3. Start, then Update
    RunStarts();
    ForEachUpdating(&Component::Update, "Update");

    // 4. routines and delayed operations
    ResumeRoutines(WaitKind::NextFrame);
    FireInvokes();

    // 5. animation, then LateUpdate
    ForEachSystem([&](EngineSystem& s) { s.Animate(); });
    ForEachUpdating(&Component::LateUpdate, "LateUpdate");

    // 6. render, then end-of-frame routines
    ForEachSystem([&](EngineSystem& s) { s.Render(); });
    ResumeRoutines(WaitKind::EndOfFrame);

    // 7. removals and scene switches
    for (auto& d : delayedDestroys)
        if (d.object && time.time >= d.at) Destroy(d.object.Get());
    std::erase_if(delayedDestroys,
                  [&](const DelayedDestroy& d) { return !d.object || d.object->destroyPending; });
    FlushDestroyed();
    UpdateAsyncLoads();
    ApplySceneRequest();
    ForEachSystem([&](EngineSystem& s) { s.EndFrame(); });
    CompactLists();
}

void Engine::ForEachUpdating(void (Component::*callback)(), const char* what) {
    for (size_t i = 0; i < updating.size(); ++i) {
        Component* c = updating[i];
        if (!c || c->destroyPending || !c->started) continue;
        GuardCallback(c, what, [&] { (c->*callback)(); });
    }
}

void Engine::RunStarts() {
    size_t n = pendingStart.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart[i].Get();
        if (!c) continue;
        c->startPending = false;
        if (c->destroyPending || !c->onEnabled || c->started) continue;
        c->started = true;
        GuardCallback(c, "Start", [&] { c->Start(); });
    }
    pendingStart.erase(pendingStart.begin(), pendingStart.begin() + static_cast<long>(n));
}

void Engine::CompactLists() {
    if (updatingHasHoles) {
        size_t w = 0;
        for (size_t r = 0; r < updating.size(); ++r)
            if (updating[r]) {
                updating[w] = updating[r];
                updating[w]->updateSlot = static_cast<int>(w);
                ++w;
            }
        updating.resize(w);
        updatingHasHoles = false;
    }
    std::erase_if(routines,
                  [](const std::unique_ptr<RoutineRecord>& r) { return r->finished || r->cancelled; });
    std::erase_if(invokes, [](const std::unique_ptr<InvokeRecord>& r) { return r->cancelled; });
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Engine::BeginBatch() {
    ++batchDepth;
}

void Engine::EndBatch() {
    if (batchDepth == 0) return;
    if (--batchDepth > 0) return;
    for (size_t i = 0; i < pendingActivation.size(); ++i) {
        Component* c = pendingActivation[i].Get();
        if (c && c->gameObject->activeInHierarchy) Activate(c);
    }
    pendingActivation.clear();
}

void Engine::ComponentAttached(Component* c) {
    if (!c->gameObject->activeInHierarchy) return;
    if (batchDepth > 0)
        pendingActivation.push_back(c);
    else
        Activate(c);
}

void Engine::ComponentEnabledChanged(Component* c) {
    if (c->destroyPending || !c->awoken || !c->gameObject->activeInHierarchy) return;
    if (c->enabled && !c->onEnabled)
        Enable(c);
    else if (!c->enabled && c->onEnabled)
        Disable(c);
}

void Engine::Activate(Component* c) {
    if (c->destroyPending) return;
    if (!c->awoken) {
        c->awoken = true;
        Ref<Component> alive(c);
        GuardCallback(c, "Awake", [&] { c->Awake(); });
        if (!alive || c->destroyPending) return;
    }
    if (c->enabled && !c->onEnabled && c->gameObject->activeInHierarchy) Enable(c);
}

void Engine::Enable(Component* c) {
    c->onEnabled = true;
    c->updateSlot = static_cast<int>(updating.size());
    updating.push_back(c);
    if (!c->started && !c->startPending) {
        c->startPending = true;
        pendingStart.push_back(c);
    }
    GuardCallback(c, "OnEnable", [&] { c->OnEnable(); });
}

void Engine::Disable(Component* c) {
    c->onEnabled = false;
    if (c->updateSlot >= 0) {
        updating[static_cast<size_t>(c->updateSlot)] = nullptr;
        c->updateSlot = -1;
        updatingHasHoles = true;
    }
    GuardCallback(c, "OnDisable", [&] { c->OnDisable(); });
}

void Engine::RefreshActive(GameObject* o) {
    GameObject* parent = o->Parent();
    SetHierarchyActive(o, parent ? parent->activeInHierarchy : true);
}

void Engine::SetHierarchyActive(GameObject* o, bool parentActive) {
    bool now = o->activeSelf && parentActive;
    if (now == o->activeInHierarchy) return;
    o->activeInHierarchy = now;
    Ref<GameObject> alive(o);
    if (now) {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (batchDepth > 0)
                pendingActivation.push_back(c);
            else
                Activate(c);
            if (!alive || !o->activeInHierarchy) return;
        }
    } else {
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c->onEnabled) Disable(c);
            StopAllRoutines(c);
        }
    }
    std::vector<Transform*> children = o->transform.Children();
    for (Transform* t : children)
        SetHierarchyActive(t->gameObject, o->activeInHierarchy);
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(this, name));
    GameObject* o = objects.back().get();
    o->sceneId = sceneSerial;
    if (parent) o->transform.SetParent(parent, false);
    RefreshActive(o);
    return o;
}

void Engine::Destroy(GameObject* o, float delay) {
    if (!o || o->destroyPending) return;
    if (delay > 0) {
        delayedDestroys.push_back({o, time.time + delay});
        return;
    }
    for (GameObject* g : Subtree(o)) {
        g->destroyPending = true;
        for (auto& c : g->components)
            c->destroyPending = true;
    }
    destroyQueue.push_back(o);
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyPending) return;
    c->destroyPending = true;
    componentDestroyQueue.push_back(c);
}

void Engine::FlushDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* o = c->gameObject;
            if (c->onEnabled) Disable(c);
            if (c->awoken) GuardCallback(c, "OnDestroy", [&] { c->OnDestroy(); });
            StopAllRoutines(c);
            CancelInvoke(c, nullptr);
            auto& list = o->components;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) {
                    auto doomed = std::move(list[i]);
                    list.erase(list.begin() + static_cast<long>(i));
                    break;
                }
        }
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.Get()) RemoveNow(o);
    }
}

void Engine::DestroyImmediate(GameObject* o) {
    if (o) RemoveNow(o);
}

void Engine::RemoveNow(GameObject* root) {
    std::vector<GameObject*> subtree = Subtree(root);
    for (GameObject* g : subtree) {
        g->destroyPending = true;
        for (auto& c : g->components)
            c->destroyPending = true;
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (c->onEnabled) Disable(c);
        }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component* c = g->components[i].get();
            if (c->awoken) GuardCallback(c, "OnDestroy", [&] { c->OnDestroy(); });
            StopAllRoutines(c);
            CancelInvoke(c, nullptr);
        }
    if (Transform* p = root->transform.Parent()) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform), siblings.end());
        root->transform.parent = nullptr;
    }
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    for (GameObject* g : subtree) {
        g->transform.children.clear();
        g->transform.parent = nullptr;
    }
    std::erase_if(objects, [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) > 0; });
}

void Engine::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    if (o->transform.Parent()) o->transform.SetParent(nullptr, true);
    for (GameObject* g : Subtree(o))
        g->sceneId = 0;
}

GameObject* Engine::BuildFromPrefab(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    GameObject* root = nullptr;
    try {
        root = prefab.def->build();
    } catch (const std::exception& e) {
        Log::Error("building template '", prefab.Name(), "' failed: ", e.what());
    }
    if (!root) {
        Log::Error("template '", prefab.Name(), "' built nothing");
        return nullptr;
    }
    root->sourcePrefab = prefab;
    if (parent) root->transform.SetParent(parent, false);
    return root;
}

GameObject* Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    BeginBatch();
    GameObject* root = BuildFromPrefab(prefab, parent);
    EndBatch();
    return root;
}

GameObject* Engine::Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    BeginBatch();
    GameObject* root = BuildFromPrefab(prefab, parent);
    if (root) root->transform.SetPositionAndRotation(position, rotation);
    EndBatch();
    return root;
}

GameObject* Engine::Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    if (!original->sourcePrefab) {
        Log::Error("Instantiate: '", original->GetName(),
                   "' was not built from a template and cannot be copied");
        return nullptr;
    }
    BeginBatch();
    GameObject* copy = BuildFromPrefab(original->sourcePrefab, parent);
    if (copy) {
        copy->transform.SetLocalScale(original->transform.LocalScale());
        copy->transform.SetPositionAndRotation(position, rotation);
    }
    EndBatch();
    return copy;
}

GameObject* Engine::FindObject(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects)
            if (!o->destroyPending && o->activeInHierarchy && o->GetName() == nameOrPath) return o.get();
        return nullptr;
    }
    std::string head = nameOrPath.substr(0, slash);
    std::string rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects) {
        if (o->destroyPending || o->transform.Parent() || o->GetName() != head) continue;
        Transform* t = o->transform.Find(rest);
        if (t && t->gameObject->activeInHierarchy && !t->gameObject->destroyPending) return t->gameObject;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (!o->transform.Parent()) out.push_back(o.get());
    return out;
}

// ---- routines -----------------------------------------------------------------------------------

RoutineId Engine::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner || owner->destroyPending || !owner->gameObject->activeInHierarchy) {
        Log::Error("Coroutine couldn't be started because the game object '",
                   owner ? owner->gameObject->GetName() : std::string("?"), "' is inactive!");
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextRoutineId++;
    record->owner = owner;
    record->stack.frames.push_back(routine.Release());
    RoutineRecord* raw = record.get();
    routines.push_back(std::move(record));
    StepRoutine(*raw);
    return RoutineId{raw->id};
}

bool Engine::StepRoutine(RoutineRecord& r) {
    r.running = true;
    while (!r.stack.frames.empty() && !r.cancelled) {
        Routine::Handle h = r.stack.frames.back();
        RoutineStack* outer = RoutineStack::Running();
        RoutineStack::Running() = &r.stack;
        h.resume();
        RoutineStack::Running() = outer;
        if (r.cancelled) break;
        if (h.done()) {
            h.destroy();
            r.stack.frames.pop_back();
            continue; // the parent goes on from its co_await
        }
        if (r.stack.frames.back() != h) continue; // a nested routine was pushed: run it now
        r.wait = std::move(h.promise().wait);
        h.promise().wait = WaitCondition{};
        r.setFrame = time.frameCount;
        r.running = false;
        if (r.wait.kind == WaitKind::None) r.wait.kind = WaitKind::NextFrame;
        return true;
    }
    r.running = false;
    r.stack.Clear();
    r.finished = true;
    return false;
}

void Engine::ResumeRoutines(WaitKind pass) {
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineRecord& r = *routines[i];
        if (r.finished || r.cancelled || r.running) continue;
        if (!r.owner) {
            r.cancelled = true;
            r.stack.Clear();
            continue;
        }
        bool later = time.frameCount > r.setFrame;
        bool wake = false;
        switch (r.wait.kind) {
        case WaitKind::NextFrame:
            wake = pass == WaitKind::NextFrame && later;
            break;
        case WaitKind::ScaledSeconds:
            wake = pass == WaitKind::NextFrame && later && time.time >= r.wait.until;
            break;
        case WaitKind::RealSeconds:
            wake = pass == WaitKind::NextFrame && later && time.realtimeSinceStartup >= r.wait.until;
            break;
        case WaitKind::Until:
            if (pass == WaitKind::NextFrame && later) {
                bool ok = false;
                GuardCallback(r.owner.Get(), "WaitUntil",
                              [&] { ok = !r.wait.predicate || r.wait.predicate(); });
                wake = ok;
            }
            break;
        case WaitKind::EndOfFrame:
            wake = pass == WaitKind::EndOfFrame;
            break;
        case WaitKind::FixedStep:
            wake = pass == WaitKind::FixedStep;
            break;
        default:
            break;
        }
        if (wake) StepRoutine(r);
    }
}

static void CancelRecord(auto& r) {
    r.cancelled = true;
    if (!r.running) r.stack.Clear();
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
    for (auto& r : routines)
        if (r->id == id.value && r->owner.Get() == owner) CancelRecord(*r);
}

void Engine::StopAllRoutines(Component* owner) {
    for (auto& r : routines)
        if (!r->finished && !r->cancelled && r->owner.Get() == owner) CancelRecord(*r);
}

size_t Engine::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& r : routines)
        if (!r->finished && !r->cancelled) ++n;
    return n;
}

// ---- delayed operations -------------------------------------------------------------------------

void Engine::Invoke(Component* owner, const std::string& operation, float delay, float rate) {
    if (!owner) return;
    const NamedOperation* op = owner->Type().Find(operation, 0);
    if (!op) {
        Log::Error("Trying to Invoke method: ", owner->Type().Name(), ".", operation, " couldn't be called.");
        return;
    }
    auto r = std::make_unique<InvokeRecord>();
    r->owner = owner;
    r->operation = operation;
    r->op = op;
    r->at = time.time + std::max(0.f, delay);
    r->rate = rate;
    r->repeating = rate > 0;
    r->setFrame = time.frameCount;
    invokes.push_back(std::move(r));
}

void Engine::FireInvokes() {
    size_t n = invokes.size();
    for (size_t i = 0; i < n; ++i) {
        InvokeRecord& r = *invokes[i];
        if (r.cancelled) continue;
        Component* c = r.owner.Get();
        if (!c || c->destroyPending) {
            r.cancelled = true;
            continue;
        }
        if (time.frameCount <= r.setFrame || time.time < r.at) continue;
        if (r.repeating)
            r.at += r.rate;
        else
            r.cancelled = true;
        GuardCallback(c, r.operation.c_str(), [&] { r.op->call(c, {}); });
    }
}

void Engine::CancelInvoke(Component* owner, const std::string* operation) {
    for (auto& r : invokes)
        if (r->owner.Get() == owner && (!operation || r->operation == *operation)) r->cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string& operation) const {
    for (auto& r : invokes)
        if (!r->cancelled && r->owner.Get() == owner && r->operation == operation) return true;
    return false;
}

// ---- scenes -------------------------------------------------------------------------------------

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    for (auto& s : scenes)
        if (s.name == name) {
            s.build = std::move(builder);
            return;
        }
    scenes.push_back({name, std::move(builder)});
}

bool Engine::HasScene(const std::string& name) const {
    return SceneIndex(name) >= 0;
}

int Engine::SceneIndex(const std::string& name) const {
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The build index of a scene asked for by name; -1, logged, when there is no such scene.
static int KnownSceneIndex(const Engine& engine, const std::string& name) {
    int i = engine.SceneIndex(name);
    if (i < 0)
        Log::Error("Scene '", name,
                   "' couldn't be loaded because it has not been added to the build settings");
    return i;
}

std::string Engine::SceneNameAt(int i) const {
    if (i < 0 || i >= SceneCount()) return {};
    return scenes[static_cast<size_t>(i)].name;
}

bool Engine::LoadScene(const std::string& name) {
    int i = KnownSceneIndex(*this, name);
    if (i < 0) return false;
    requestedScene = i;
    return true;
}

bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded: the build list has ",
                   SceneCount(), " scenes");
        return false;
    }
    requestedScene = buildIndex;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    int i = KnownSceneIndex(*this, name);
    if (i < 0) return nullptr;
    return LoadSceneAsync(i);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("Scene with build index ", buildIndex, " couldn't be loaded in the background");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    op->startedAt = time.realtimeSinceStartup;
    asyncLoads.push_back(op);
    return op;
}

void Engine::ReloadActiveScene() {
    if (activeScene.IsValid()) LoadScene(activeScene.buildIndex);
}

bool Engine::LoadSceneNow(const std::string& name) {
    int i = KnownSceneIndex(*this, name);
    if (i < 0) return false;
    ActivateScene(i);
    return true;
}

void Engine::UpdateAsyncLoads() {
    if (asyncLoads.empty()) return;
    for (auto& op : asyncLoads) {
        double elapsed = time.realtimeSinceStartup - op->startedAt;
        float share = backgroundLoadSeconds > 0 ? static_cast<float>(elapsed / backgroundLoadSeconds) : 1.f;
        op->progress = std::min(0.9f, 0.9f * share);
    }
    // One load at a time activates, in the order they were asked for.
    auto op = asyncLoads.front();
    if (op->progress >= 0.9f && op->allowActivation) {
        asyncLoads.erase(asyncLoads.begin());
        requestedScene.reset();
        ActivateScene(op->buildIndex);
        op->progress = 1.f;
        op->done = true;
    }
}

void Engine::ApplySceneRequest() {
    if (!requestedScene) return;
    int i = *requestedScene;
    requestedScene.reset();
    ActivateScene(i);
}

void Engine::ActivateScene(int buildIndex) {
    ForEachSystem([&](EngineSystem& s) { s.SceneUnloading(); });
    for (GameObject* root : RootObjects())
        if (root->sceneId != 0) RemoveNow(root);
    ++sceneSerial;
    activeScene = SceneInfo{scenes[static_cast<size_t>(buildIndex)].name, buildIndex};
    time.timeSinceLevelLoad = 0;
    BeginBatch();
    try {
        scenes[static_cast<size_t>(buildIndex)].build();
    } catch (const std::exception& e) {
        Log::Error("building scene '", activeScene.name, "' failed: ", e.what());
    }
    EndBatch();
    Log::Plain("scene '", activeScene.name, "' loaded");
    sceneLoaded.Invoke(activeScene);
}
