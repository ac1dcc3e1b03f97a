#pragma once
// A template (prefab): a function that builds an object tree and returns its root. Copying a
// template, or an object built from one, runs the function again, so the builder wires every
// internal reference itself.

#include <functional>
#include <memory>
#include <string>

class GameObject;

class Prefab {
public:
    using Builder = std::function<GameObject*()>;

    Prefab() = default;
    Prefab(std::string name, Builder build)
        : def(std::make_shared<Def>(Def{std::move(name), std::move(build)})) {}

    explicit operator bool() const { return static_cast<bool>(def); }
    const std::string& Name() const {
        static const std::string none;
        return def ? def->name : none;
    }
    bool operator==(const Prefab& o) const { return def == o.def; }

private:
    friend class ObjectStore;
    struct Def {
        std::string name;
        Builder build;
    };
    std::shared_ptr<const Def> def;
};
