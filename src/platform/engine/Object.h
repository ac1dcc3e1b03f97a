#pragma once
// Base of everything the engine owns (objects and components), and the weak reference that
// reads as none once its target has been destroyed.

#include <cstdint>
#include <memory>
#include <string>

// Shared between an object and every reference to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& GetName() const { return name; }
    virtual void SetName(const std::string& value) { name = value; }
    int64_t GetInstanceId() const { return instanceId; }
    const std::shared_ptr<LifeToken>& Token() const { return token; }
    bool IsAlive() const { return token->alive; }

protected:
    std::string name;

private:
    std::shared_ptr<LifeToken> token;
    int64_t instanceId;
};

// A reference to an engine object that becomes none when the object is destroyed.
// Holding one never keeps the object alive.
template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p), token(p ? p->Token() : nullptr) {}
    template <typename U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (token && token->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() {
        ptr = nullptr;
        token.reset();
    }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> token;
};
