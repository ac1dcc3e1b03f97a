/*
 * Fills fields from the members of a parsed JSON object and turns the first mismatch into a
 * sentence of failure text. Each Read finds its member, tests the JSON type, then either assigns
 * the field or calls Refuse. The root, nested objects and array elements share one failure string
 * by pointer, so a refusal at any depth stops the later reads everywhere. Nodes are borrowed
 * pointers into the document, which must outlive the JsonObject.
 */
#include "platform/net/JsonObject.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using nlohmann::json;

namespace {
// The cast is unchecked: the pointer must come from a json value, as those from Find and from
// array elements do.
const json& Node(const void* p) {
    return *static_cast<const json*>(p);
}

// "a string", "an object", ... for the failure text.
std::string Described(const json& value) {
    std::string type = value.type_name();
    // The library calls both kinds "number". Telling them apart explains a refused int32_t: 1.5 is
    // "a number", 3000000000 "a whole number".
    if (type == "number") type = value.is_number_integer() ? "whole number" : "number";
    bool vowel = type[0] == 'a' || type[0] == 'o';
    return (vowel ? "an " : "a ") + type;
}
} // namespace

JsonObject::JsonObject(const void* n, std::string p, std::string* f)
    : node(n), path(std::move(p)), failure(f) {}

std::string JsonObject::PathOf(std::string_view name) const {
    // The root's path is empty, so its members get no leading dot; below it, "AdIds[2]" and
    // "BundleId" give "AdIds[2].BundleId".
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

const void* JsonObject::Find(std::string_view name) const {
    // This makes reads after a failure do nothing: to them the member looks missing.
    if (Failed()) return nullptr;
    const json& object = Node(node);
    auto it = object.find(std::string(name));
    // A member holding JSON null is found, not missing, so the typed reads refuse it.
    return it == object.end() ? nullptr : &*it;
}

bool JsonObject::Has(std::string_view name) const {
    return Node(node).contains(std::string(name));
}

void JsonObject::Refuse(std::string_view name, const void* value, const char* wanted) {
    // Keeps the first failure; a later one never overwrites it.
    if (Failed()) return;
    *failure = "member '" + PathOf(name) + "' is " + Described(Node(value)) + ", not " + wanted;
}

void JsonObject::Read(std::string_view name, std::string& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    if (!v.is_string()) return Refuse(name, found, "a string");
    out = v.get_ref<const std::string&>();
}

void JsonObject::Read(std::string_view name, bool& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    if (!v.is_boolean()) return Refuse(name, found, "true or false");
    out = v.get<bool>();
}

void JsonObject::Read(std::string_view name, int32_t& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    constexpr int64_t low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    // The parser stores whole numbers without a minus sign as unsigned, and these are compared
    // unsigned: 18446744073709551615 taken as int64_t would be -1 and seem to fit. A number
    // written 3.0 is a floating one and is refused.
    bool fits = v.is_number_unsigned()  ? v.get<uint64_t>() <= static_cast<uint64_t>(high)
                : v.is_number_integer() ? v.get<int64_t>() >= low && v.get<int64_t>() <= high
                                        : false;
    if (!fits) return Refuse(name, found, "a whole number from -2147483648 to 2147483647");
    out = static_cast<int32_t>(v.get<int64_t>());
}

void JsonObject::Read(std::string_view name, float& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    // NAN stands for "not a number", so the one test below catches both a wrong type and a value
    // too large: 1e39 is finite as a double but infinite as a float.
    float value = v.is_number() ? static_cast<float>(v.get<double>()) : NAN;
    if (!std::isfinite(value)) return Refuse(name, found, "a number a float holds");
    out = value;
}

void JsonObject::Read(std::string_view name, double& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    double value = v.is_number() ? v.get<double>() : NAN;
    if (!std::isfinite(value)) return Refuse(name, found, "a finite number");
    out = value;
}

void JsonObject::Read(std::string_view name, std::vector<std::string>& out) {
    const void* found = Find(name);
    if (!found) return;
    const json& v = Node(found);
    if (!v.is_array()) return Refuse(name, found, "an array of strings");
    // Collected aside, so that a wrong element leaves `out` as it was. An empty array does replace
    // `out`, with an empty list.
    std::vector<std::string> items;
    items.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string())
            return Refuse(std::string(name) + "[" + std::to_string(i) + "]", &v[i], "a string");
        items.push_back(v[i].get<std::string>());
    }
    out = std::move(items);
}

void JsonObject::Nested(std::string_view name, const std::function<void(JsonObject&)>& read) {
    const void* found = Find(name);
    if (!found) return;
    if (!Node(found).is_object()) return Refuse(name, found, "an object");
    // The inner object writes to the same failure string, so a refusal inside it also ends the
    // outer object's reads.
    JsonObject inner(found, PathOf(name), failure);
    read(inner);
}

bool JsonObject::EachElement(std::string_view name, const std::function<void(JsonObject&)>& read) {
    const void* found = Find(name);
    if (!found) return false;
    const json& v = Node(found);
    if (!v.is_array()) {
        Refuse(name, found, "an array of objects");
        return false;
    }
    // Failed() is asked before each element: if element 1 is refused, element 2 is never read.
    for (size_t i = 0; i < v.size() && !Failed(); ++i) {
        std::string at = std::string(name) + "[" + std::to_string(i) + "]";
        if (!v[i].is_object()) {
            Refuse(at, &v[i], "an object");
            return false;
        }
        JsonObject element(&v[i], PathOf(at), failure);
        read(element);
    }
    // Also true when an element's reader failed and ended the loop, which is why ReadArray asks
    // Failed() as well before it replaces the list.
    return true;
}
