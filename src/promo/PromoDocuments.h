#pragma once
// The maker's promotion documents as the game reads them, by member name: keys may come in any
// order, unknown keys are ignored and a missing key leaves its field empty. A document that is
// not one JSON object, too big, too deep or with a member of the wrong type is refused as a
// whole with one line in the error log.
//
//     links:   { "Gameurl1": "...", ..., "Gameurl4": "..." }
//     names:   { "GameName1": "...", "GameDesc1": "...", ..., "GameName4": "...", "GameDesc4": "..." }
//     panel:   { "FirstGameBundleID": "com.example.game", "Gameurl1": "...", "Gameurl2": "..." }

#include "platform/net/WebLimits.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The store links of catalogue slots 1 to 4.
struct Credentials {
    std::array<std::string, 4> Gameurl;
};

// The names and descriptions of catalogue slots 1 to 4.
struct NamesAndDescription {
    std::array<std::string, 4> GameName;
    std::array<std::string, 4> GameDesc;
};

// The house panel's document: the first game on offer and the store links of both games.
struct ChartBoostCredentials {
    std::string FirstGameBundleID;
    std::string Gameurl1;
    std::string Gameurl2;
};

namespace PromoDocuments {
// A handful of short texts: anything larger is not one of these documents.
inline constexpr size_t MaxBytes = 64 * 1024;

std::optional<Credentials> ReadLinks(std::string_view text);
std::optional<NamesAndDescription> ReadNames(std::string_view text);
std::optional<ChartBoostCredentials> ReadPanel(std::string_view text);

// What one document request may cost: the body stops at MaxBytes.
WebLimits DocumentLimits();
// What one icon or panel picture may cost: a small file and a small picture, checked from the
// file's header before any pixel is allocated.
WebLimits PictureLimits();
} // namespace PromoDocuments
