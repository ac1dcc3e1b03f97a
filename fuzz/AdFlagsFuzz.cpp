// The ad-flag document as the game reads it: the whole document into its entries, then each
// entry's two delay texts converted as applying does. Any input ends in entries or a refusal,
// never a crash.

#include "ads/AdFlagDocument.h"
#include "platform/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<AdsToShowFlagStructList> document = AdFlagDocument::Read(text);
    if (document && document->AdIds)
        for (const AdsToShowFlagStruct& entry : *document->AdIds) {
            AdFlagDocument::DelaySeconds(entry.InterstitialAdDelayTime);
            AdFlagDocument::DelaySeconds(entry.RewardedAdDelayTime);
        }
    // The text itself as a delay, so the conversion sees every kind of input too.
    AdFlagDocument::DelaySeconds(text);
    return 0;
}
