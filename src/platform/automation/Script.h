#pragma once
// The automation language: one step per line, `#` starts a comment. Arguments are separated by
// spaces; a double-quoted argument may hold spaces (\" and \\ escape inside it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScriptStep {
    int line = 0;        // 1-based line in the file
    std::string text;    // the line as written, for messages
    std::string command; // first word
    std::vector<std::string> args;
    std::vector<bool> quoted; // per argument: was it written in quotes
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error; // the first line that does not parse, with the reason; empty when fine
    bool Ok() const { return error.empty(); }
};

// Numbers as scripts write them: the whole text must be the number. A whole number fits 32
// bits; a number is finite and within float range (tiny ones such as 1e-40 round to the
// nearest float, which may be 0).
bool ParseScriptWhole(const std::string& text, int32_t& out);
bool ParseScriptNumber(const std::string& text, float& out);
bool ParseScriptBool(const std::string& text, bool& out);

// The comparisons of the expect steps: == != < <= > >=.
bool IsScriptComparison(const std::string& op);
template <typename T> bool ScriptCompare(const T& a, const std::string& op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

// Splits a line into words; std::nullopt when a quote is not closed.
std::optional<std::vector<std::pair<std::string, bool>>> SplitScriptLine(const std::string& line);
// A leading UTF-8 byte-order mark is skipped.
ParsedScript ParseScript(const std::string& text, const std::string& sourceName);
