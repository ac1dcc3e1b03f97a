#pragma once
// An object of a scene: a name, a tag, a physics layer, an active switch, a transform and a
// list of components.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <vector>

class Engine;

class GameObject : public Object {
public:
    // Creates an object in the active scene (under `parent` when given).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    Transform transform{this};
    std::string tag = "Untagged";
    int layer = 0;

    Engine& GetEngine() const { return *engine; }
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool IsDestroyPending() const { return destroyPending; }
    int SceneId() const { return sceneId; }
    const Prefab& SourcePrefab() const { return sourcePrefab; }
    GameObject* Parent() const;

    template <typename T, typename... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        (void)T::StaticType(); // makes the class known to by-name lookups
        Attach(std::move(component));
        return raw;
    }

    // The first live component of type T (or derived), or none.
    template <typename T> T* GetComponent() const {
        for (auto& c : components)
            if (!c->destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Appends this object's components of type T to `out`.
    template <typename T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (!c->destroyPending)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <typename T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents<T>(out);
        return out;
    }
    // This object first, then its descendants depth first. Inactive objects are skipped
    // unless includeInactive.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform.Children())
            if (T* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* c : transform.Children())
            c->gameObject->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <typename T> T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->Parent())
            if (T* c = t->gameObject->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The first component whose class (or a base class) has this name.
    Component* GetComponentByTypeName(const std::string& typeName) const;

    // Calls the named operation on every component of this object that has it. Without any
    // receiver, and unless told otherwise, it reports an error to the log.
    void SendMessage(const std::string& operation, const Value& argument = {}, bool requireReceiver = true);
    // The same on this object and every active descendant.
    void BroadcastMessage(const std::string& operation, const Value& argument = {},
                          bool requireReceiver = true);

    // Lookups across the loaded scenes (active objects only).
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    GameObject(Engine* engine, const std::string& name);
    ~GameObject() override;

private:
    friend class LifecycleDriver;
    friend class ObjectStore;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    int DeliverMessage(const std::string& operation, const Value& argument);

    Engine* engine;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroyPending = false;
    int sceneId = 0;
    Prefab sourcePrefab;
};

template <typename T> T* Component::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}
