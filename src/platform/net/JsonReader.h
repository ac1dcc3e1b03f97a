#pragma once
// Reads JSON documents from outside (the ad flags, the house panel, the promotion catalogue)
// into records, by member name (JsonObject). A document must be one JSON object within the
// size and nesting limits; a document that is not, that does not parse, or that holds a
// member of the wrong type is refused as a whole with one line in the error log, and the
// caller keeps what it had.
//
//     std::optional<Credentials> links = JsonReader::Read<Credentials>(text, "links document",
//     ReadCredentials);

#include "platform/net/JsonObject.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

struct JsonLimits {
    size_t maxBytes = 1u << 20;
    int maxDepth = 32; // objects and arrays inside one another
};

class JsonReader {
public:
    // A fresh T filled by `read(JsonObject&, T&)` from the document's root object, or none.
    template <typename T, typename F>
    static std::optional<T> Read(std::string_view text, std::string_view what, F read,
                                 const JsonLimits& limits = {}) {
        T record{};
        if (!Fill(text, what, limits, [&](JsonObject& root) { read(root, record); })) return std::nullopt;
        return record;
    }

    // Runs `read` on the root object; false, logged as "`what`: why", when the document is refused.
    static bool Fill(std::string_view text, std::string_view what, const JsonLimits& limits,
                     const std::function<void(JsonObject&)>& read);
    // The same without the log line: why the document is refused, or empty when it is read.
    static std::string Check(std::string_view text, const JsonLimits& limits,
                             const std::function<void(JsonObject&)>& read);
};
