#pragma once
// The subsystems (input, physics, animation, rendering, sound) that take part in every frame,
// one per type, kept in the order they were installed; that order is the order of every hook.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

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

class SystemRegistry {
public:
    // The system of type T, created on first use.
    template <typename T> T& Get() {
        if (T* s = Find<T>()) return *s;
        auto s = std::make_unique<T>();
        T* raw = s.get();
        systems.push_back({std::type_index(typeid(T)), std::move(s)});
        return *raw;
    }
    template <typename T> T* Find() const {
        for (auto& [type, s] : systems)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(s.get());
        return nullptr;
    }
    template <typename T> void Install(std::unique_ptr<T> system) {
        systems.push_back({std::type_index(typeid(T)), std::move(system)});
    }

    // Calls `f` on every system. A hook may create another system; walking by index keeps that
    // safe, and the new one joins the same walk.
    template <typename F> void ForEach(F&& f) {
        for (size_t i = 0; i < systems.size(); ++i)
            f(*systems[i].second);
    }

    void Clear() { systems.clear(); }

private:
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems;
};
