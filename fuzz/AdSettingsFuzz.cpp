// A settings file from outside: the ad SDKs' table is read over the defaults, and whatever it
// says, the values that come out stay in their ranges.

#include "platform/log/Log.h"
#include "platform/sdk/AdSdkSettings.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AdSdkSettings s;
    std::string error;
    s.ReadToml(std::string_view(reinterpret_cast<const char*>(data), size), error);
    auto inRange = [](const AdUnitBehaviour& b) {
        return b.fillRate >= 0 && b.fillRate <= 1 && std::isfinite(b.latencySeconds) &&
               b.latencySeconds >= 0 && b.latencySeconds <= 3600;
    };
    if (!inRange(s.defaultUnit)) std::abort();
    for (const auto& [id, b] : s.units)
        if (!inRange(b)) std::abort();
    if (s.rewardAmount < 0 || s.initLatencySeconds < 0 || s.rewardedVideoSeconds < 0) std::abort();
    return 0;
}
