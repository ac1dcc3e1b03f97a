// A JSON document from outside, read into records the way the ad-flag document is: a list of
// entries with texts, flags, numbers and a list of texts, plus one nested object. Any input
// ends as a record or a refusal, never a crash, within the size and nesting limits.

#include "platform/log/Log.h"
#include "platform/net/JsonReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
struct Entry {
    std::string BundleId, InterstitialAdDelayTime;
    bool ShowAdsFlag = false;
    int32_t count = 0;
    float ratio = 0;
    double exact = 0;
    std::vector<std::string> names;
};
struct Document {
    std::vector<Entry> AdIds;
    Entry single;
};

void ReadEntry(JsonObject& o, Entry& e) {
    o.Read("BundleId", e.BundleId);
    o.Read("InterstitialAdDelayTime", e.InterstitialAdDelayTime);
    o.Read("ShowAdsFlag", e.ShowAdsFlag);
    o.Read("count", e.count);
    o.Read("ratio", e.ratio);
    o.Read("exact", e.exact);
    o.Read("names", e.names);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    JsonLimits limits{64 * 1024, 16};
    Document d;
    JsonReader::Check(text, limits, [&](JsonObject& o) {
        o.ReadArray("AdIds", d.AdIds, ReadEntry);
        o.ReadObject("single", d.single, ReadEntry);
        o.Has("AdIds");
    });
    return 0;
}
