#pragma once
// The readable properties of components as the automation steps see them: `expect-value`
// compares one with a written value, `dump component` prints them all.
//
// A PROPERTY is a name declared with TypeInfo::Property, or a vector's name with .x .y .z or
// .w for one of its numbers. Numbers (and one number of a vector) compare with == != < <= > >=;
// bools (true/false), strings and whole vectors ("1,2,3") with == and !=. An enum compares as
// its number with all six, or as one of its declared names with == and !=.

#include <string>

class Component;
class TypeInfo;

namespace PropertyCheck {

// Why `PROPERTY OP VALUE` cannot be compared on a COMPONENT named `typeName` (or on a class
// derived from it); empty when it can.
std::string CheckExpectation(const std::string& typeName, const std::string& property, const std::string& op,
                             const std::string& value);

// Empty when the property of `target` compares as expected; else what it is instead.
std::string Expect(const Component& target, const std::string& property, const std::string& op,
                   const std::string& value);

// One JSON line: the object's path, the component's class and every readable property.
std::string Dump(const Component& target);

} // namespace PropertyCheck
