/*
 * Keeps an object's components, active switch and scene in step with the engine, and delivers
 * messages to components by operation name. Attach fills in a component's back pointers before
 * telling the engine, so whatever that triggers sees a complete component. SetActive and
 * OnParentChanged store the new state first and then ask the engine to refresh activity.
 * SendMessage and BroadcastMessage both rest on DeliverMessage, whose count of receivers decides
 * whether an error is logged.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

GameObject::GameObject(Engine* e, const std::string& n) : engine(e) {
    name = n;
}

GameObject::~GameObject() {
    // Components go first so that their tokens die while the object still exists.
    components.clear();
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

GameObject* GameObject::Parent() const {
    Transform* p = transform.Parent();
    return p ? p->gameObject : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    engine->RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves `component` empty.
    Component* c = component.get();
    c->gameObject = this;
    c->transform = &transform;
    c->name = name;
    components.push_back(std::move(component));
    engine->ComponentAttached(c);
}

void GameObject::OnParentChanged() {
    // An object belongs to the scene of its root.
    GameObject* root = transform.Root()->gameObject;
    // Inactive descendants are walked too, so the whole subtree changes scene together.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->sceneId = root->sceneId;
        for (Transform* t : g->transform.Children())
            stack.push_back(t->gameObject);
    }
    // Comes after the walk, so callbacks run by the refresh already read the new scene id.
    engine->RefreshActive(this);
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components)
        if (!c->destroyPending && c->Type().IsA(typeName)) return c.get();
    return nullptr;
}

int GameObject::DeliverMessage(const std::string& operation, const Value& argument) {
    int delivered = 0;
    Ref<GameObject> alive(this);
    bool hasArgument = !std::holds_alternative<std::monostate>(argument);
    for (size_t i = 0; i < components.size() && alive; ++i) {
        Component* c = components[i].get();
        if (c->destroyPending) continue;
        // An argument prefers the one-parameter form and falls back to the form without
        // parameters, which then drops the argument. An empty argument looks up only the latter.
        const NamedOperation* op = hasArgument ? c->Type().Find(operation, 1) : nullptr;
        if (!op) op = c->Type().Find(operation, 0);
        if (!op) continue;
        // Counted before the call, so a receiver that throws still counts as one.
        ++delivered;
        std::span<const Value> args;
        if (op->arity == 1) args = std::span<const Value>(&argument, 1);
        GuardCallback(c, operation.c_str(), [&] { op->call(c, args); });
    }
    return delivered;
}

void GameObject::SendMessage(const std::string& operation, const Value& argument, bool requireReceiver) {
    if (DeliverMessage(operation, argument) == 0 && requireReceiver)
        Log::Error("SendMessage ", operation, " has no receiver!");
}

void GameObject::BroadcastMessage(const std::string& operation, const Value& argument, bool requireReceiver) {
    int delivered = 0;
    // Targets are collected before any callback runs, so receivers may reparent objects without
    // disturbing the walk; one destroyed meanwhile reads as none and is skipped.
    std::vector<Ref<GameObject>> targets;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // The starting object gets the message even when inactive; an inactive descendant cuts off
        // its whole subtree.
        if (!g->activeInHierarchy && g != this) continue;
        targets.push_back(g);
        auto& kids = g->transform.Children();
        // Pushed in reverse because the stack pops the last first: children A, B are pushed as B,
        // A, so A and its descendants come before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back((*it)->gameObject);
    }
    for (auto& t : targets)
        if (t) delivered += t->DeliverMessage(operation, argument);
    if (delivered == 0 && requireReceiver) Log::Error("BroadcastMessage ", operation, " has no receiver!");
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    return Engine::Current().FindObject(nameOrPath);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::Current().Objects())
        if (!o->destroyPending && o->activeInHierarchy && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (auto& o : Engine::Current().Objects())
        if (!o->destroyPending && o->activeInHierarchy && o->tag == tag) out.push_back(o.get());
    return out;
}
