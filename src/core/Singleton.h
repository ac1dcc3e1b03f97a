#pragma once
// Base of components kept once per class. The first one created registers itself; a later
// copy removes its component (the object stays). `Instance()` finds the registered one, or
// searches the loaded scenes for an active component of the class when none is registered.

#include "platform/engine/Engine.h"

// The component of class T registered in the running engine; when none is (or it was
// destroyed), the first active one in the loaded scenes, which is then registered. None when
// there is none, or no engine is running.
template <typename T> T* RegisteredOrFound() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Ref<T>& slot = engine->Context().Registered<T>();
    if (T* registered = slot.Get()) return registered;
    T* found = engine->FindObjectOfType<T>();
    slot = found;
    return found;
}

template <typename T> class Singleton : public Component {
public:
    // Set by the scene: the carrying object is detached from its parent and kept across loads.
    bool dontDestroyOnLoad = false;

    static T* Instance() { return RegisteredOrFound<T>(); }

    void Awake() override { OnCreated(); }
    void OnDestroy() override { OnDestroyed(); }

protected:
    // Creation hook.
    virtual void OnCreated() {
        T* self = static_cast<T*>(this);
        Ref<T>& instance = Slot();
        T* registered = instance.Get();
        if (!registered)
            instance = self;
        else if (registered != self) {
            gameObject->GetEngine().Destroy(this);
            return; // a copy's object is not kept across loads: it would pile up with each one
        }
        if (dontDestroyOnLoad) gameObject->GetEngine().DontDestroyOnLoad(gameObject);
    }
    // Destruction hook: the registered component going clears the registration, and the next
    // Instance() searches again (and so finds a survivor). A copy going leaves it: the next
    // copy must still find the one registered.
    virtual void OnDestroyed() {
        T* registered = Slot().Get();
        if (!registered || registered == static_cast<T*>(this)) Slot().Reset();
    }

private:
    // The registration lives in the engine this component belongs to.
    Ref<T>& Slot() { return gameObject->GetEngine().Context().Registered<T>(); }
};
