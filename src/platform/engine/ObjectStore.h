#pragma once
// Every object of the loaded scenes, and their removal.
//
// New objects belong to the active scene; DontDestroyOnLoad moves an object to the survivors.
// Destroy marks an object (with its subtree) or a component at once, so lookups skip it, but
// removes it only in RemoveDestroyed at the end of the frame: first OnDisable, then OnDestroy,
// after which its routines and delayed calls end and every Ref to it reads as none. Lookups see
// objects active in the hierarchy unless told otherwise.

#include "platform/engine/GameObject.h"

#include <memory>
#include <string>
#include <vector>

class Engine;
class LifecycleDriver;
struct TimeState;

class ObjectStore {
public:
    ObjectStore(Engine& engine, LifecycleDriver& lifecycle, const TimeState& time);

    GameObject* Create(const std::string& name, Transform* parent);
    // With a delay, the object is destroyed once that much game time has passed.
    void Destroy(GameObject* object, float delay);
    void Destroy(Component* component);
    // Removes at once; for scene unloads, teardown and tests, not in the middle of a frame.
    void RemoveNow(GameObject* root);
    void DontDestroyOnLoad(GameObject* object);
    // Builds a template inside a batch; none, logged, when it is missing or builds nothing.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent);
    GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent);
    GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent);

    // End of frame: due delayed destroys join the queue, then everything queued is removed,
    // including what the removals' callbacks destroy.
    void RemoveDestroyed() {
        if (!delayedDestroys.empty() || !destroyQueue.empty() || !componentDestroyQueue.empty())
            RemoveQueued();
    }
    // Removes the objects of the active scene (survivors stay); objects created from now on
    // belong to the next scene.
    void ClearScene();
    // Engine teardown: RemoveAll removes every object the orderly way; Clear then frees, without
    // callbacks, whatever those callbacks created.
    void RemoveAll();
    void Clear() { objects.clear(); }

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    GameObject* Find(const std::string& nameOrPath) const;
    std::vector<GameObject*> Roots() const;
    template <typename T> T* FindOfType(bool includeInactive) const {
        for (auto& o : objects)
            if (!o->destroyPending && (includeInactive || o->activeInHierarchy))
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    template <typename T> std::vector<T*> FindAllOfType(bool includeInactive) const {
        std::vector<T*> out;
        for (auto& o : objects)
            if (!o->destroyPending && (includeInactive || o->activeInHierarchy))
                for (T* c : o->GetComponents<T>())
                    out.push_back(c);
        return out;
    }

private:
    struct DelayedDestroy {
        Ref<GameObject> object;
        double at;
    };
    GameObject* Build(const Prefab& prefab, Transform* parent);
    void RemoveQueued();

    Engine& engine;
    LifecycleDriver& lifecycle;
    const TimeState& time;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    int sceneSerial = 1; // scene id of objects in the active scene; 0 marks survivors
};
