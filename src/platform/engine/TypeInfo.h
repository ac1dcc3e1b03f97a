#pragma once
// A per-class table of operations callable by name: by-name messages, delayed named operations,
// interface bindings and automation scripts all go through it.
//
// A component class opts in with PR_COMPONENT(Class, Base) in its declaration and
// PR_DESCRIBE(Class) { ... } in its source, listing its named operations:
//
//     PR_DESCRIBE(KQ_GamePlayHandler) {
//         type.Operation("MainMenu", &KQ_GamePlayHandler::MainMenu);
//         type.StaticOperation("Quit", &KQ_GamePlayHandler::Quit);
//     }

#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class Component;

using Value = std::variant<std::monostate, bool, int, float, std::string>;

std::string ValueToString(const Value& v);

namespace ValueCast {
// Conversions used when a by-name call passes arguments; false when the value does not fit.
bool To(const Value& v, int& out);
bool To(const Value& v, float& out);
bool To(const Value& v, bool& out);
bool To(const Value& v, std::string& out);
} // namespace ValueCast

struct NamedOperation {
    std::string name;
    int arity = 0;
    bool isStatic = false;
    // Returns false (after logging) when the arguments do not fit.
    std::function<bool(Component* self, std::span<const Value> args)> call;
};

class TypeInfo {
public:
    TypeInfo(std::string name, const TypeInfo* base);

    const std::string& Name() const { return name; }
    const TypeInfo* Base() const { return base; }
    bool IsA(const TypeInfo& other) const;
    bool IsA(const std::string& typeName) const;
    // Looks in this class, then its bases. Several operations may share a name with different
    // argument counts; `arity` -1 takes the first one found.
    const NamedOperation* Find(const std::string& opName, int arity = -1) const;
    const std::vector<NamedOperation>& Operations() const { return operations; }

    template <typename C, typename... A> void Operation(const std::string& opName, void (C::*fn)(A...)) {
        Add(opName, sizeof...(A), false, [fn](Component* self, std::span<const Value> args) {
            return Invoke<A...>(args, [&](std::decay_t<A>... a) { (static_cast<C*>(self)->*fn)(a...); });
        });
    }
    template <typename C, typename R, typename... A>
    void Operation(const std::string& opName, R (C::*fn)(A...)) {
        Add(opName, sizeof...(A), false, [fn](Component* self, std::span<const Value> args) {
            return Invoke<A...>(args,
                                [&](std::decay_t<A>... a) { (void)(static_cast<C*>(self)->*fn)(a...); });
        });
    }
    template <typename R, typename... A> void StaticOperation(const std::string& opName, R (*fn)(A...)) {
        Add(opName, sizeof...(A), true, [fn](Component*, std::span<const Value> args) {
            return Invoke<A...>(args, [&](std::decay_t<A>... a) { (void)fn(a...); });
        });
    }

    // Every described class, by name, whether or not an instance was ever made.
    static const TypeInfo* Lookup(const std::string& typeName);
    static std::vector<const TypeInfo*> All();
    // Called by PR_DESCRIBE when the program starts: the class's table is built on first lookup.
    static bool Announce(const char* typeName, const TypeInfo& (*describe)());

private:
    void Add(const std::string& opName, int arity, bool isStatic,
             std::function<bool(Component*, std::span<const Value>)> call);

    template <typename... A, typename F> static bool Invoke(std::span<const Value> args, F&& f) {
        if (args.size() != sizeof...(A)) return ArgumentError(args.size(), sizeof...(A));
        return InvokeAt<A...>(args, std::forward<F>(f), std::index_sequence_for<A...>{});
    }
    template <typename... A, typename F, size_t... I>
    static bool InvokeAt(std::span<const Value> args, F&& f, std::index_sequence<I...>) {
        std::tuple<std::decay_t<A>...> converted;
        bool ok = (ValueCast::To(args[I], std::get<I>(converted)) && ... && true);
        if (!ok) return ArgumentError(args.size(), sizeof...(A));
        std::apply(f, converted);
        return true;
    }
    static bool ArgumentError(size_t given, size_t wanted);

    std::string name;
    const TypeInfo* base;
    std::vector<NamedOperation> operations;
};

#define PR_COMPONENT(Class, BaseClass)                                                                       \
public:                                                                                                      \
    using Base = BaseClass;                                                                                  \
    static const TypeInfo& StaticType();                                                                     \
    const TypeInfo& Type() const override {                                                                  \
        return StaticType();                                                                                 \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    static void Describe(TypeInfo& type);                                                                    \
                                                                                                             \
public:

#define PR_DESCRIBE(Class)                                                                                   \
    namespace {                                                                                              \
    [[maybe_unused]] const bool prAnnounced##Class = TypeInfo::Announce(#Class, &Class::StaticType);         \
    }                                                                                                        \
    const TypeInfo& Class::StaticType() {                                                                    \
        static TypeInfo* info = [] {                                                                         \
            auto* t = new TypeInfo(#Class, &Base::StaticType());                                             \
            Class::Describe(*t);                                                                             \
            return t;                                                                                        \
        }();                                                                                                 \
        return *info;                                                                                        \
    }                                                                                                        \
    void Class::Describe([[maybe_unused]] TypeInfo& type)
