/*
 * Compares properties of components with values written in a script, and prints them as JSON.
 * CheckExpectation judges a step from the declared types alone, with no component at hand; Expect
 * does it on a live component, then reads the property and lets Holds compare. Both go through
 * Resolve, which finds the property and axis, and Fits, which says why a value or operator is
 * wrong, so the two agree on the rules. Dump reads every property through ToJson.
 */
#include "platform/automation/PropertyCheck.h"

#include "platform/automation/Script.h"
#include "platform/engine/GameObject.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <string_view>

namespace PropertyCheck {
namespace {

// A property as a step names it: the declared property, and one of a vector's numbers (-1: all).
struct Named {
    const NamedProperty* property = nullptr;
    int axis = -1;
};

// The full name is tried first, so a declared name that itself ends in .x wins. Otherwise the last
// two characters must be a dot and an axis letter within the vector's size: offset.y gives offset
// and axis 1, while .w on a vector of 3 is axis 3 and is refused. A null property means not found.
Named Resolve(const TypeInfo& type, const std::string& name) {
    if (const NamedProperty* p = type.FindProperty(name)) return {p, -1};
    constexpr std::string_view axes = "xyzw";
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 2 != name.size()) return {};
    size_t axis = axes.find(name[dot + 1]);
    if (axis == std::string_view::npos) return {};
    const NamedProperty* p = type.FindProperty(name.substr(0, dot));
    if (!p || p->kind != PropertyKind::Vector || static_cast<int>(axis) >= p->size) return {};
    return {p, static_cast<int>(axis)};
}

// Fails on empty text, trailing characters, overflow and a leading +, which from_chars does not
// take; Holds then falls back to reading a decimal.
bool ParseWholeNumber(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// "1,2,3": exactly `size` numbers.
bool ParseVector(const std::string& text, int size, std::vector<float>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        float f = 0;
        // After the last comma, comma is npos and the huge count takes the rest of the text. An
        // empty piece or a space fails: neither 1,,3 nor 1, 2 is a vector.
        if (!ParseScriptNumber(text.substr(start, comma - start), f)) return false;
        out.push_back(f);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return static_cast<int>(out.size()) == size;
}

// An enum's number is its name's place in enumNames, from 0; -1 means the name is not declared.
int EnumNumber(const NamedProperty& p, const std::string& name) {
    for (size_t i = 0; i < p.enumNames.size(); ++i)
        if (p.enumNames[i] == name) return static_cast<int>(i);
    return -1;
}

bool Equality(const std::string& op) {
    return op == "==" || op == "!=";
}

// Why VALUE cannot be compared with the property by OP; empty when it can.
std::string Fits(const Named& n, const std::string& op, const std::string& value) {
    const NamedProperty& p = *n.property;
    float f = 0;
    if (!IsScriptComparison(op)) return "the comparison must be one of == != < <= > >=, got " + op;
    // One number of a vector is judged as a number, so this comes before the switch on kind, which
    // would ask for the whole vector.
    if (n.axis >= 0 || p.kind == PropertyKind::Int || p.kind == PropertyKind::Float)
        return ParseScriptNumber(value, f) ? "" : p.name + " is a number; " + value + " is not";
    switch (p.kind) {
    case PropertyKind::Bool: {
        bool b = false;
        if (!ParseScriptBool(value, b)) return p.name + " is true or false; " + value + " is neither";
        return Equality(op) ? "" : p.name + " is true or false: compare it with == or !=";
    }
    case PropertyKind::String:
        return Equality(op) ? "" : p.name + " is text: compare it with == or !=";
    case PropertyKind::Enum: {
        // A number fits with all six comparisons, so it is settled before the names, which have no
        // order.
        if (ParseScriptNumber(value, f)) return {};
        if (EnumNumber(p, value) < 0) {
            std::string names;
            for (const auto& e : p.enumNames)
                names += " " + e;
            return value + (names.empty() ? " is not a number" : " is neither a number nor one of" + names);
        }
        return Equality(op) ? "" : "compare " + p.name + " by name with == or !=, or by number";
    }
    case PropertyKind::Vector: {
        std::vector<float> v;
        if (!ParseVector(value, p.size, v))
            return p.name + " is " + std::to_string(p.size) + " numbers written as 1,2,3; " + value +
                   " is not";
        return Equality(op)
                   ? ""
                   : p.name + " is a vector: compare it with == or !=, or one number as " + p.name + ".x";
    }
    default:
        return {};
    }
}

// The value passed its checks (Fits) before the script started.
bool Holds(const NamedProperty& p, const PropertyValue& v, int axis, const std::string& op,
           const std::string& value) {
    float f = 0;
    long long whole = 0;
    if (axis >= 0) {
        if (axis >= static_cast<int>(v.vector.size())) return false;
        return ParseScriptNumber(value, f) && ScriptCompare(v.vector[static_cast<size_t>(axis)], op, f);
    }
    switch (v.kind) {
    case PropertyKind::Bool: {
        bool b = false;
        return ParseScriptBool(value, b) && ScriptCompare(v.boolean, op, b);
    }
    case PropertyKind::Float:
        // The text is rounded to a float like the property, so a stored 0.1f equals a written 0.1.
        return ParseScriptNumber(value, f) && ScriptCompare(v.number, op, f);
    case PropertyKind::String:
        return ScriptCompare(v.text, op, value);
    case PropertyKind::Int:
    case PropertyKind::Enum:
        // Whole numbers compare exactly, others (2.5) as decimals; an enum's name as its number.
        if (ParseWholeNumber(value, whole)) return ScriptCompare(v.whole, op, whole);
        if (ParseScriptNumber(value, f)) return ScriptCompare(static_cast<double>(v.whole), op, double(f));
        if (v.kind == PropertyKind::Enum && EnumNumber(p, value) >= 0)
            return ScriptCompare(v.whole, op, static_cast<long long>(EnumNumber(p, value)));
        return false;
    case PropertyKind::Vector: {
        std::vector<float> want;
        return ParseVector(value, static_cast<int>(v.vector.size()), want) &&
               ScriptCompare(v.vector, op, want);
    }
    }
    return false;
}

// The nearest double to the shortest text of the float, so that 0.1f prints as 0.1.
double Printable(float f) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), f);
    // Plain widening would print 0.1f as 0.10000000149011612; it remains only as the fallback if
    // the conversion to text fails.
    double d = f;
    if (ec == std::errc()) std::from_chars(buf.data(), end, d);
    return d;
}

using Json = nlohmann::ordered_json; // properties in the order they were declared

Json ToJson(const PropertyValue& v) {
    switch (v.kind) {
    case PropertyKind::Bool:
        return v.boolean;
    case PropertyKind::Int:
        return v.whole;
    case PropertyKind::Float:
        // NaN and infinity have no JSON form; the library writes them as null.
        return Printable(v.number);
    case PropertyKind::String:
        return v.text;
    case PropertyKind::Enum:
        return v.text.empty() ? Json(v.whole) : Json(v.text);
    case PropertyKind::Vector: {
        Json a = Json::array();
        for (float f : v.vector)
            a.push_back(Printable(f));
        return a;
    }
    }
    return nullptr;
}

// Walks up the parents and puts each name in front, so the root comes first: Root/Arm/Hand.
std::string PathOf(const GameObject& o) {
    std::string path = o.GetName();
    for (Transform* t = o.transform.Parent(); t; t = t->Parent())
        path = t->gameObject->GetName() + "/" + path;
    return path;
}

} // namespace

std::string CheckExpectation(const std::string& typeName, const std::string& property, const std::string& op,
                             const std::string& value) {
    const TypeInfo* named = TypeInfo::Lookup(typeName);
    if (!named) return "there is no component named " + typeName;
    // The property may belong to a class derived from the one named: it fits if it fits one.
    std::string firstMisfit;
    // Which class the component will have is not known yet, so one fitting class is enough. The
    // first misfit is kept for the message if none fits.
    for (const TypeInfo* t : TypeInfo::All()) {
        if (!t->IsA(*named)) continue;
        Named n = Resolve(*t, property);
        if (!n.property) continue;
        std::string misfit = Fits(n, op, value);
        if (misfit.empty()) return {};
        if (firstMisfit.empty()) firstMisfit = misfit;
    }
    if (!firstMisfit.empty()) return firstMisfit;
    std::string known;
    for (const NamedProperty* p : named->AllProperties())
        known += " " + p->name;
    return typeName + " has no readable property " + property + (known.empty() ? "" : "; it has" + known);
}

// Checks the fit again, because CheckExpectation may have passed on another derived class, whose
// property can have a different kind.
std::string Expect(const Component& target, const std::string& property, const std::string& op,
                   const std::string& value) {
    const TypeInfo& type = target.Type();
    Named n = Resolve(type, property);
    if (!n.property)
        return type.Name() + " on '" + PathOf(*target.gameObject) + "' has no property " + property;
    std::string misfit = Fits(n, op, value);
    if (!misfit.empty()) return misfit;
    PropertyValue v = n.property->read(target);
    if (Holds(*n.property, v, n.axis, op, value)) return {};
    std::string have = v.ToString();
    // For one axis the message shows that number alone, not the whole vector.
    if (n.axis >= 0 && n.axis < static_cast<int>(v.vector.size())) {
        PropertyValue one;
        one.kind = PropertyKind::Float;
        one.number = v.vector[static_cast<size_t>(n.axis)];
        have = one.ToString();
    }
    return "'" + type.Name() + "." + property + "' is " + have + ", expected " + op + " " + value;
}

std::string Dump(const Component& target) {
    Json j;
    j["object"] = PathOf(*target.gameObject);
    j["component"] = target.Type().Name();
    Json props = Json::object();
    for (const NamedProperty* p : target.Type().AllProperties())
        props[p->name] = ToJson(p->read(target));
    j["properties"] = props;
    // An indent of -1 keeps it on one line, and replace puts U+FFFD for invalid UTF-8, where the
    // default would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace PropertyCheck
