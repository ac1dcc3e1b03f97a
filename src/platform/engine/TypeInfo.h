#pragma once
// A per-class table of operations callable by name and of properties readable by name:
// by-name messages, delayed named operations, interface bindings and automation scripts all go
// through it.
//
// A component class opts in with PR_COMPONENT(Class, Base) in its declaration and
// PR_DESCRIBE(Class) { ... } in its source, listing its named operations and readable
// properties (a field or a getter; an enum may name its values, in order from 0):
//
//     PR_DESCRIBE(KQ_GamePlayHandler) {
//         type.Operation("MainMenu", &KQ_GamePlayHandler::MainMenu);
//         type.StaticOperation("Quit", &KQ_GamePlayHandler::Quit);
//         type.Property("gameStarted", &KQ_GamePlayHandler::gameStarted);
//         type.Property("mode", &KQ_GamePlayHandler::mode, {"OneWay", "TwoWay", "TimeAttack", "Bomb"});
//     }

#include <concepts>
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

enum class PropertyKind { Bool, Int, Float, String, Enum, Vector };

// A readable property's value at the moment it was read.
struct PropertyValue {
    PropertyKind kind = PropertyKind::Int;
    bool boolean = false;
    long long whole = 0;       // Int, and an Enum's number
    float number = 0;          // Float (a double field is read as the nearest float)
    std::string text;          // String, and an Enum's name (empty when it has none)
    std::vector<float> vector; // Vector: its 2 to 4 numbers

    // As a tester reads it: 3, 0.25, true, "text", TimeAttack (2), (1, 2, 3).
    std::string ToString() const;
};

struct NamedProperty {
    std::string name;
    PropertyKind kind = PropertyKind::Int;
    std::vector<std::string> enumNames; // an Enum's names, by number from 0
    int size = 0;                       // a Vector's count of numbers
    std::function<PropertyValue(const Component& self)> read;
};

namespace PropertyRead {
// A vector or quaternion of glm: a fixed count of float numbers.
template <typename T>
concept FloatVector = requires(const T& v) {
    { T::length() } -> std::convertible_to<int>;
    { v[0] } -> std::convertible_to<float>;
};
template <typename T> constexpr PropertyKind KindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PropertyKind::Bool;
    else if constexpr (std::is_enum_v<T>)
        return PropertyKind::Enum;
    else if constexpr (std::is_integral_v<T>)
        return PropertyKind::Int;
    else if constexpr (std::is_floating_point_v<T>)
        return PropertyKind::Float;
    else if constexpr (std::is_convertible_v<const T&, std::string>)
        return PropertyKind::String;
    else {
        static_assert(FloatVector<T>, "a readable property is a bool, number, enum, string or vector");
        return PropertyKind::Vector;
    }
}
template <typename T> constexpr int SizeOf() {
    if constexpr (FloatVector<T>)
        return static_cast<int>(T::length());
    else
        return 0;
}
template <typename T> PropertyValue From(const T& v, const std::vector<std::string>& enumNames) {
    PropertyValue out;
    out.kind = KindOf<T>();
    if constexpr (std::is_same_v<T, bool>) {
        out.boolean = v;
    } else if constexpr (std::is_enum_v<T>) {
        out.whole = static_cast<long long>(v);
        if (out.whole >= 0 && out.whole < static_cast<long long>(enumNames.size()))
            out.text = enumNames[static_cast<size_t>(out.whole)];
    } else if constexpr (std::is_integral_v<T>) {
        out.whole = static_cast<long long>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.number = static_cast<float>(v);
    } else if constexpr (std::is_convertible_v<const T&, std::string>) {
        out.text = v;
    } else {
        for (int i = 0; i < T::length(); ++i)
            out.vector.push_back(static_cast<float>(v[i]));
    }
    return out;
}
} // namespace PropertyRead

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

    // A readable property: a field, a const getter, or a static getter (read through any
    // instance). `enumNames` names an enum's values from 0; without them it reads as a number.
    template <typename C, typename T>
    requires(!std::is_function_v<T>) void Property(const std::string& propName, T C::*field,
                                                   std::vector<std::string> enumNames = {}) {
        AddProperty(propName, PropertyRead::KindOf<T>(), PropertyRead::SizeOf<T>(), std::move(enumNames),
                    [field](const Component& self, const std::vector<std::string>& names) {
                        return PropertyRead::From(static_cast<const C&>(self).*field, names);
                    });
    }
    template <typename C, typename R>
    void Property(const std::string& propName, R (C::*getter)() const,
                  std::vector<std::string> enumNames = {}) {
        using T = std::decay_t<R>;
        AddProperty(propName, PropertyRead::KindOf<T>(), PropertyRead::SizeOf<T>(), std::move(enumNames),
                    [getter](const Component& self, const std::vector<std::string>& names) {
                        return PropertyRead::From<T>((static_cast<const C&>(self).*getter)(), names);
                    });
    }
    template <typename R> void Property(const std::string& propName, R (*getter)()) {
        using T = std::decay_t<R>;
        AddProperty(propName, PropertyRead::KindOf<T>(), PropertyRead::SizeOf<T>(), {},
                    [getter](const Component&, const std::vector<std::string>& names) {
                        return PropertyRead::From<T>(getter(), names);
                    });
    }
    // Looks in this class, then its bases.
    const NamedProperty* FindProperty(const std::string& propName) const;
    // Every readable property of the class, its bases' first; a name declared again replaces
    // the base's in its place.
    std::vector<const NamedProperty*> AllProperties() const;

    // Every described class, by name, whether or not an instance was ever made.
    static const TypeInfo* Lookup(const std::string& typeName);
    static std::vector<const TypeInfo*> All();
    // Called by PR_DESCRIBE when the program starts: the class's table is built on first lookup.
    static bool Announce(const char* typeName, const TypeInfo& (*describe)());

private:
    void Add(const std::string& opName, int arity, bool isStatic,
             std::function<bool(Component*, std::span<const Value>)> call);

    void AddProperty(const std::string& propName, PropertyKind kind, int size,
                     std::vector<std::string> enumNames,
                     std::function<PropertyValue(const Component&, const std::vector<std::string>&)> read);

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
    std::vector<NamedProperty> properties;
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
