#pragma once
// Read-only assets reached by a resource path ("KQ_Assets/KQ_PlayerCars"). Content code
// registers how each one is made; the first Load makes it and later loads share it.
// Each engine has its own table; with no engine alive nothing can be registered or loaded
// (logged).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace Resources {

using Factory = std::function<std::shared_ptr<void>()>;

void RegisterFactory(const std::string& path, std::type_index type, Factory factory);
std::shared_ptr<void> LoadRaw(const std::string& path, std::type_index type);
// Drops every made asset (the factories stay); for tests.
void UnloadAll();

template <typename T> void Register(const std::string& path, std::function<std::shared_ptr<T>()> make) {
    RegisterFactory(path, std::type_index(typeid(T)),
                    [make] { return std::static_pointer_cast<void>(make()); });
}

// The asset at `path`, or none (logged) when nothing of that type is registered there.
template <typename T> std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadRaw(path, std::type_index(typeid(T))));
}

} // namespace Resources
