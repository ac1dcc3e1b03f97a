/*
 * Turns script text into steps: ParseScript takes it line by line, SplitScriptLine cuts each line
 * into words, and the first word becomes the command, the rest its arguments. Arguments stay text
 * there; the readers of numbers and bools are separate, for callers that interpret them.
 */
#include "platform/automation/Script.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <sstream>

bool ParseScriptWhole(const std::string& text, int32_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

bool ParseScriptNumber(const std::string& text, float& out) {
    // Read as a double, so that a number below float's smallest (1e-40) is a number, not an error.
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no leading +, so it is stepped over; a lone + leaves nothing and fails
    // below.
    if (begin != end && *begin == '+') ++begin;
    double value = 0;
    auto [stop, ec] = std::from_chars(begin, end, value);
    if (begin == end || ec != std::errc() || stop != end) return false;
    // from_chars also accepts inf and nan, and a double may exceed a float: 1e39 is refused here.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
}

bool ParseScriptBool(const std::string& text, bool& out) {
    if (text == "true") return out = true, true;
    if (text == "false") return out = false, true;
    return false;
}

bool IsScriptComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

std::optional<std::vector<std::pair<std::string, bool>>> SplitScriptLine(const std::string& line) {
    std::vector<std::pair<std::string, bool>> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A # starts a comment only where a word could begin: a#b is one word.
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            std::string word;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Whatever follows a backslash is taken as it stands, so \" does not close the
                // word and \n gives n.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return std::nullopt;
            // The flag tells a quoted word from a bare one; "" still gives a word, an empty one.
            words.emplace_back(std::move(word), true);
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                ++i;
            words.emplace_back(line.substr(start, i - start), false);
        }
    }
    return words;
}

ParsedScript ParseScript(const std::string& text, const std::string& sourceName) {
    ParsedScript result;
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(bom) ? text.substr(bom.size()) : text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines too, so that messages match the file.
        ++number;
        auto words = SplitScriptLine(line);
        if (!words) {
            // Steps read before the bad line stay in the result, so Ok must be asked before using
            // them.
            result.error = sourceName + ":" + std::to_string(number) + ": unclosed quote: " + line;
            return result;
        }
        if (words->empty()) continue;
        ScriptStep step;
        step.line = number;
        step.text = line;
        step.command = (*words)[0].first;
        for (size_t w = 1; w < words->size(); ++w) {
            step.args.push_back((*words)[w].first);
            step.quoted.push_back((*words)[w].second);
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}
