// The promotion documents as the game reads them: the catalogue's links and names documents and
// the house panel's document, each from the same input. Any input ends in a record or a
// refusal, never a crash.

#include "platform/log/Log.h"
#include "promo/PromoDocuments.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto links = PromoDocuments::ReadLinks(text))
        for (const std::string& link : links->Gameurl)
            (void)link.size();
    if (auto names = PromoDocuments::ReadNames(text))
        for (size_t i = 0; i < names->GameName.size(); ++i)
            (void)(names->GameName[i].size() + names->GameDesc[i].size());
    if (auto panel = PromoDocuments::ReadPanel(text)) (void)panel->FirstGameBundleID.compare(panel->Gameurl1);
    return 0;
}
