/*
 * Takes a text through a size check, a nesting scan, the parser and a test that the root is an
 * object, and only then runs the caller's reader on it. Check returns the reason for a refusal,
 * with an empty string meaning success, and Fill turns that into a log line and a bool. The parsed
 * document lives only inside Check, so a reader must not keep the JsonObject it is given.
 */
#include "platform/net/JsonReader.h"

#include "platform/log/Log.h"

#include <nlohmann/json.hpp>

namespace {
// The deepest nesting of objects and arrays, counted outside strings; stops once past `limit`.
// The parser itself is not asked, so that a deep document costs nothing but this scan.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    // `escaped` covers one character after a backslash: in "a\"{" the middle quote does not end
    // the string, so the brace is not counted.
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Siblings do not add up: [[1],[2]] reaches 2, not 3.
            deepest = std::max(deepest, ++depth);
            // With a limit of 32 the 33rd open level ends the scan, and the 33 returned is enough
            // for Check to refuse.
            if (deepest > limit) break;
        } else if (c == '}' || c == ']') {
            // Stray closing brackets can take this below zero; the parser refuses such a text
            // afterwards.
            --depth;
        }
    }
    return deepest;
}
} // namespace

std::string JsonReader::Check(std::string_view text, const JsonLimits& limits,
                              const std::function<void(JsonObject&)>& read) {
    if (text.size() > limits.maxBytes)
        return "the document is " + std::to_string(text.size()) + " bytes, more than the " +
               std::to_string(limits.maxBytes) + " read";
    if (NestingDepth(text, limits.maxDepth) > limits.maxDepth)
        return "the document nests objects and arrays more than " + std::to_string(limits.maxDepth) + " deep";
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return std::string("not JSON: ") + e.what();
    }
    if (!document.is_object())
        return std::string("the document is ") + document.type_name() + ", not an object";
    std::string failure;
    JsonObject root(&document, {}, &failure);
    read(root);
    // On a failure, fields read before it are already filled. Read drops that half-filled record;
    // a direct caller of Fill or Check has to do so itself.
    return failure;
}

bool JsonReader::Fill(std::string_view text, std::string_view what, const JsonLimits& limits,
                      const std::function<void(JsonObject&)>& read) {
    std::string failure = Check(text, limits, read);
    if (failure.empty()) return true;
    Log::Error(what, " refused: ", failure);
    return false;
}
