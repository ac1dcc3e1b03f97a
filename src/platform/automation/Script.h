#pragma once
// The automation language: one step per line, `#` starts a comment. Arguments are separated by
// spaces; a double-quoted argument may hold spaces (\" and \\ escape inside it).

#include <optional>
#include <string>
#include <vector>

struct ScriptStep {
    int line = 0;          // 1-based line in the file
    std::string text;      // the line as written, for messages
    std::string command;   // first word
    std::vector<std::string> args;
    std::vector<bool> quoted; // per argument: was it written in quotes
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error; // the first line that does not parse, with the reason; empty when fine
    bool Ok() const { return error.empty(); }
};

// Splits a line into words; std::nullopt when a quote is not closed.
std::optional<std::vector<std::pair<std::string, bool>>> SplitScriptLine(const std::string& line);
ParsedScript ParseScript(const std::string& text, const std::string& sourceName);
