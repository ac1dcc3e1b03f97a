/*
 * Owns the game objects in one flat list, while their tree lives in the transforms, so work on a
 * whole branch starts from Subtree. Destroying has two steps: Destroy marks and queues, then
 * RemoveQueued drains the queues and hands objects to RemoveNow, which takes them through the
 * lifecycle driver and frees them. Build runs a template's function for the Instantiate overloads,
 * each of which wraps it in a lifecycle batch. The scene id tells ClearScene which roots go and
 * which, with id 0, stay.
 */
#include "platform/engine/ObjectStore.h"

#include "platform/engine/LifecycleDriver.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <unordered_set>

// An object and all its descendants, each parent before its children, children in order.
static std::vector<GameObject*> Subtree(GameObject* root) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        auto& kids = g->transform.Children();
        // Pushed in reverse because the stack gives back the last one first: for children A and B,
        // B is pushed, then A, so A and its whole branch come out before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject);
    }
    return subtree;
}

ObjectStore::ObjectStore(Engine& engine, LifecycleDriver& lifecycle, const TimeState& time)
    : engine(engine), lifecycle(lifecycle), time(time) {}

GameObject* ObjectStore::Create(const std::string& name, Transform* parent) {
    objects.push_back(std::make_unique<GameObject>(&engine, name));
    GameObject* o = objects.back().get();
    o->sceneId = sceneSerial;
    if (parent) o->transform.SetParent(parent, false);
    // Parenting comes first, so the driver sees the object at its place in the tree.
    lifecycle.RefreshActive(o);
    return o;
}

void ObjectStore::Destroy(GameObject* o, float delay) {
    if (!o || o->destroyPending) return;
    if (delay > 0) {
        // The object is not marked yet, so lookups can still find it: a delay of 2.5 at time 10
        // gives 12.5, and the first RemoveQueued at or after that passes it on. A zero or negative
        // delay takes the path below.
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

void ObjectStore::Destroy(Component* c) {
    if (!c || c->destroyPending) return;
    c->destroyPending = true;
    componentDestroyQueue.push_back(c);
}

void ObjectStore::RemoveQueued() {
    // Passing 0 means Destroy cannot append to the list being walked here.
    for (auto& d : delayedDestroys)
        if (d.object && time.time >= d.at) Destroy(d.object.Get(), 0);
    // An entry also goes when something else destroyed its object first.
    std::erase_if(delayedDestroys,
                  [&](const DelayedDestroy& d) { return !d.object || d.object->destroyPending; });
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        // The batch is moved out because callbacks may call Destroy; what they add lands in the
        // emptied queue and is taken by the next round.
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            GameObject* o = c->gameObject;
            lifecycle.Deactivate(c);
            lifecycle.Retire(c);
            auto& list = o->components;
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) {
                    // Taken out before the erase, so the component is freed at the break, when the
                    // list no longer holds it.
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

void ObjectStore::RemoveNow(GameObject* root) {
    if (!root) return;
    std::vector<GameObject*> subtree = Subtree(root);
    for (GameObject* g : subtree) {
        g->destroyPending = true;
        for (auto& c : g->components)
            c->destroyPending = true;
    }
    // Everything is deactivated before anything is retired. The index loop rereads the size
    // because a callback that adds a component would invalidate iterators.
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i)
            lifecycle.Deactivate(g->components[i].get());
    for (GameObject* g : subtree)
        for (size_t i = 0; i < g->components.size(); ++i)
            lifecycle.Retire(g->components[i].get());
    if (Transform* p = root->transform.Parent()) {
        auto& siblings = p->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root->transform), siblings.end());
        root->transform.parent = nullptr;
    }
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    // Links are cut first because the erase may free a parent while its children still exist.
    for (GameObject* g : subtree) {
        g->transform.children.clear();
        g->transform.parent = nullptr;
    }
    std::erase_if(objects, [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) > 0; });
}

void ObjectStore::ClearScene() {
    // Roots returns a copy, so RemoveNow can shrink the object list during the loop. The root's id
    // alone decides: a child created later under a survivor carries a scene id but stays with its
    // root.
    for (GameObject* root : Roots())
        if (root->sceneId != 0) RemoveNow(root);
    ++sceneSerial;
}

void ObjectStore::RemoveAll() {
    for (GameObject* root : Roots())
        RemoveNow(root);
}

void ObjectStore::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    // It must become a root, or ClearScene would remove it along with its scene parent.
    if (o->transform.Parent()) o->transform.SetParent(nullptr, true);
    for (GameObject* g : Subtree(o))
        g->sceneId = 0;
}

GameObject* ObjectStore::Build(const Prefab& prefab, Transform* parent) {
    if (!prefab) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    GameObject* root = nullptr;
    try {
        root = prefab.def->build();
    } catch (const std::exception& e) {
        // The root stays null, so the check below logs as well and returns none.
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

GameObject* ObjectStore::Instantiate(const Prefab& prefab, Transform* parent) {
    lifecycle.BeginBatch();
    GameObject* root = Build(prefab, parent);
    lifecycle.EndBatch();
    return root;
}

GameObject* ObjectStore::Instantiate(const Prefab& prefab, const Vector3& position,
                                     const Quaternion& rotation, Transform* parent) {
    lifecycle.BeginBatch();
    GameObject* root = Build(prefab, parent);
    if (root) root->transform.SetPositionAndRotation(position, rotation);
    lifecycle.EndBatch();
    return root;
}

GameObject* ObjectStore::Instantiate(GameObject* original, const Vector3& position,
                                     const Quaternion& rotation, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the object to copy is missing");
        return nullptr;
    }
    if (!original->sourcePrefab) {
        Log::Error("Instantiate: '", original->GetName(),
                   "' was not built from a template and cannot be copied");
        return nullptr;
    }
    lifecycle.BeginBatch();
    // Runs the template afresh: apart from the root's local scale, nothing changed on the original
    // since it was built carries over.
    GameObject* copy = Build(original->sourcePrefab, parent);
    if (copy) {
        copy->transform.SetLocalScale(original->transform.LocalScale());
        copy->transform.SetPositionAndRotation(position, rotation);
    }
    lifecycle.EndBatch();
    return copy;
}

GameObject* ObjectStore::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects)
            if (!o->destroyPending && o->activeInHierarchy && o->GetName() == nameOrPath) return o.get();
        return nullptr;
    }
    // For "A/B/C" the head is "A" and the rest "B/C". Roots that share a name are tried in turn
    // until one leads to an active match.
    std::string head = nameOrPath.substr(0, slash);
    std::string rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects) {
        if (o->destroyPending || o->transform.Parent() || o->GetName() != head) continue;
        Transform* t = o->transform.Find(rest);
        if (t && t->gameObject->activeInHierarchy && !t->gameObject->destroyPending) return t->gameObject;
    }
    return nullptr;
}

std::vector<GameObject*> ObjectStore::Roots() const {
    std::vector<GameObject*> out;
    for (auto& o : objects)
        if (!o->transform.Parent()) out.push_back(o.get());
    return out;
}
