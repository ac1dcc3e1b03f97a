/*
 * Describes component classes by name, with their operations and readable properties, and converts
 * the loosely typed values that go with them. Building a TypeInfo enters it in a process-wide
 * registry, while Announce only stores a function that can build one later. Lookup and All call
 * those functions when needed, so a table may first come into being during a search. Searches on a
 * TypeInfo start at the class itself and follow `base` upwards. One mutex guards both maps and
 * must not be held while a table is built.
 */
#include "platform/engine/TypeInfo.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <mutex>

namespace {
std::map<std::string, const TypeInfo*>& Registry() {
    // Allocated and never freed, so the map can be used during static initialization and still
    // exists while other statics are destroyed at exit.
    static auto* registry = new std::map<std::string, const TypeInfo*>();
    return *registry;
}
std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}
// Classes known from the start whose table may not be built yet.
std::map<std::string, const TypeInfo& (*)()>& Announced() {
    static auto* announced = new std::map<std::string, const TypeInfo& (*)()>();
    return *announced;
}
} // namespace

std::string ValueToString(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Log::Concat(f); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

namespace ValueCast {
// Conversions report failure by returning false. `out` is meaningful only after true, since text
// such as "12a" may already have written 12 to it.
bool To(const Value& v, int& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
    if (auto* f = std::get_if<float>(&v)) {
        // Only whole numbers pass: 3.0 becomes 3, while 3.5 is cut to 3, no longer matches and is
        // refused.
        if (*f != static_cast<float>(static_cast<int>(*f))) return false;
        out = static_cast<int>(*f);
        return true;
    }
    if (auto* s = std::get_if<std::string>(&v)) {
        auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), out);
        // The number must fill the whole text and fit an int; empty text, "12a" and " 12" are all
        // refused.
        return ec == std::errc() && p == s->data() + s->size();
    }
    return false;
}
bool To(const Value& v, float& out) {
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
    if (auto* s = std::get_if<std::string>(&v)) {
        try {
            size_t used = 0;
            out = std::stof(*s, &used);
            // For "1.5x" three of four characters are used, so it is refused. Empty or
            // out-of-range text makes stof throw, which also ends as false.
            return used == s->size();
        } catch (...) {
            return false;
        }
    }
    return false;
}
// Text must be exactly "true" or "false", so "1" is refused as text though the int 1 is accepted.
// Floats are never taken as bools.
bool To(const Value& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
    if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true") return out = true, true;
        if (*s == "false") return out = false, true;
    }
    return false;
}
bool To(const Value& v, std::string& out) {
    // Without this check an empty value would pass as the text "none".
    if (std::holds_alternative<std::monostate>(v)) return false;
    out = ValueToString(v);
    return true;
}
} // namespace ValueCast

namespace {
// The shortest text that reads back as the same float.
std::string FloatText(float f) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), f);
    return ec == std::errc() ? std::string(buf.data(), end) : Log::Concat(f);
}
} // namespace

std::string PropertyValue::ToString() const {
    switch (kind) {
    case PropertyKind::Bool:
        return boolean ? "true" : "false";
    case PropertyKind::Int:
        return std::to_string(whole);
    case PropertyKind::Float:
        return FloatText(number);
    case PropertyKind::String:
        return "\"" + text + "\"";
    case PropertyKind::Enum:
        // An enum value with a known name reads like "Idle (2)", one without a name just as "2".
        return text.empty() ? std::to_string(whole) : text + " (" + std::to_string(whole) + ")";
    case PropertyKind::Vector: {
        std::string out = "(";
        for (size_t i = 0; i < vector.size(); ++i)
            out += (i ? ", " : "") + FloatText(vector[i]);
        return out + ")";
    }
    }
    return {};
}

TypeInfo::TypeInfo(std::string n, const TypeInfo* b) : name(std::move(n)), base(b) {
    std::lock_guard lock(RegistryMutex());
    // A later table with the same name takes over the entry. Nothing removes entries, so a
    // TypeInfo must stay alive for as long as it can be looked up.
    Registry()[name] = this;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

// A negative arity accepts any number of parameters and gives the first match added. The class's
// own operations come before its base's, so a derived one hides a base one of the same name and
// arity.
const NamedOperation* TypeInfo::Find(const std::string& opName, int arity) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& op : t->operations)
            if (op.name == opName && (arity < 0 || op.arity == arity)) return &op;
    return nullptr;
}

void TypeInfo::Add(const std::string& opName, int arity, bool isStatic,
                   std::function<bool(Component*, std::span<const Value>)> call) {
    // Unlike properties, operations of the same name are all kept, which allows overloads with
    // different arity.
    operations.push_back(NamedOperation{opName, arity, isStatic, std::move(call)});
}

void TypeInfo::AddProperty(
    const std::string& propName, PropertyKind kind, int size, std::vector<std::string> enumNames,
    std::function<PropertyValue(const Component&, const std::vector<std::string>&)> read) {
    NamedProperty p{propName, kind, std::move(enumNames), size, nullptr};
    // The reader carries its own copy of the enum names, because `p` is moved into the list below
    // and a reference to it would dangle.
    p.read = [read = std::move(read), names = p.enumNames](const Component& self) {
        return read(self, names);
    };
    // Adding a known name again replaces the property in its old place, so the order stays the
    // same.
    for (auto& existing : properties)
        if (existing.name == propName) return void(existing = std::move(p));
    properties.push_back(std::move(p));
}

const NamedProperty* TypeInfo::FindProperty(const std::string& propName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& p : t->properties)
            if (p.name == propName) return &p;
    return nullptr;
}

std::vector<const NamedProperty*> TypeInfo::AllProperties() const {
    std::vector<const TypeInfo*> chain;
    // Each base goes in at the front, so the chain runs from the root class down to this one.
    for (const TypeInfo* t = this; t; t = t->base)
        chain.insert(chain.begin(), t);
    std::vector<const NamedProperty*> out;
    for (const TypeInfo* t : chain)
        for (const auto& p : t->properties) {
            // A redefined property takes the place of the inherited one: a base with speed and
            // size and a derived class with size and color give speed, the derived size, then
            // color.
            auto same = std::find_if(out.begin(), out.end(), [&](auto* q) { return q->name == p.name; });
            if (same != out.end())
                *same = &p;
            else
                out.push_back(&p);
        }
    return out;
}

bool TypeInfo::ArgumentError(size_t given, size_t wanted) {
    Log::Error("named operation called with ", given, " argument(s) that do not fit its ", wanted,
               " parameter(s)");
    // The constant false lets a caller log and fail in a single return.
    return false;
}

bool TypeInfo::Announce(const char* typeName, const TypeInfo& (*describe)()) {
    std::lock_guard lock(RegistryMutex());
    Announced()[typeName] = describe;
    return true;
}

const TypeInfo* TypeInfo::Lookup(const std::string& typeName) {
    const TypeInfo& (*describe)() = nullptr;
    {
        // Only the function pointer leaves this block. The TypeInfo constructor locks the same
        // mutex, which isn't recursive, so building a table in here would deadlock.
        std::lock_guard lock(RegistryMutex());
        auto it = Registry().find(typeName);
        if (it != Registry().end()) return it->second;
        auto announced = Announced().find(typeName);
        if (announced == Announced().end()) return nullptr;
        describe = announced->second;
    }
    return &describe(); // builds the table, which registers itself (so outside the lock)
}

std::vector<const TypeInfo*> TypeInfo::All() {
    // Works in three steps: copy the functions under the lock, run them without it so that the
    // tables can register, then lock again to list the registry. The result is in name order, as
    // the map keeps it, and includes tables that were never announced.
    std::vector<const TypeInfo& (*)()> describers;
    {
        std::lock_guard lock(RegistryMutex());
        for (auto& [n, describe] : Announced())
            describers.push_back(describe);
    }
    for (auto describe : describers)
        describe();
    std::lock_guard lock(RegistryMutex());
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : Registry())
        out.push_back(t);
    return out;
}
