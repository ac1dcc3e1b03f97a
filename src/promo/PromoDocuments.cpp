/*
 * Turns the text of three small promotion documents into structs and sets what fetching them may
 * cost. Each public reader hands JsonReader a field-reading function from the unnamed namespace
 * together with one shared set of limits, and returns the optional it gets back.
 */
#include "promo/PromoDocuments.h"

#include "platform/net/JsonReader.h"

namespace PromoDocuments {

namespace {

constexpr JsonLimits Limits{MaxBytes, 4};

void ReadCredentials(JsonObject& o, Credentials& c) {
    // Slots count from 0 here and from 1 in the document: i = 0 reads "Gameurl1" and i = 3 reads
    // "Gameurl4".
    for (size_t i = 0; i < c.Gameurl.size(); ++i)
        o.Read("Gameurl" + std::to_string(i + 1), c.Gameurl[i]);
}

void ReadNamesAndDescription(JsonObject& o, NamesAndDescription& n) {
    for (size_t i = 0; i < n.GameName.size(); ++i) {
        o.Read("GameName" + std::to_string(i + 1), n.GameName[i]);
        o.Read("GameDesc" + std::to_string(i + 1), n.GameDesc[i]);
    }
}

void ReadChartBoostCredentials(JsonObject& o, ChartBoostCredentials& c) {
    o.Read("FirstGameBundleID", c.FirstGameBundleID);
    o.Read("Gameurl1", c.Gameurl1);
    o.Read("Gameurl2", c.Gameurl2);
}

} // namespace

std::optional<Credentials> ReadLinks(std::string_view text) {
    return JsonReader::Read<Credentials>(text, "promotion links document", ReadCredentials, Limits);
}

std::optional<NamesAndDescription> ReadNames(std::string_view text) {
    return JsonReader::Read<NamesAndDescription>(text, "promotion names document", ReadNamesAndDescription,
                                                 Limits);
}

std::optional<ChartBoostCredentials> ReadPanel(std::string_view text) {
    return JsonReader::Read<ChartBoostCredentials>(text, "house panel document", ReadChartBoostCredentials,
                                                   Limits);
}

WebLimits DocumentLimits() {
    WebLimits limits;
    // The same MaxBytes bounds the download and the parsing; change it in one place and both
    // follow.
    limits.maxBodyBytes = MaxBytes;
    return limits;
}

WebLimits PictureLimits() {
    WebLimits limits;
    limits.maxBodyBytes = 1u << 20;
    limits.maxImageSide = 1024;
    // A full 1024 by 1024 picture at 4 bytes a pixel takes 4194304 bytes, exactly this cap.
    limits.maxImagePixelBytes = 1024u * 1024u * 4u;
    return limits;
}

} // namespace PromoDocuments
