// The content server's sample promotion documents and pictures against what the game asks for:
// every path of the content settings (as shipped in settings.toml) names a sample that reads
// as its document or decodes within the picture limits.

#include "core/ContentSettings.h"
#include "platform/net/DecodedImage.h"
#include "platform/net/PngDecoder.h"
#include "promo/PromoDocuments.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the pictures' bytes as they are on disk. A file that does not open gives an
// empty string, not an error, so a missing sample shows only in what the caller checks next.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings' paths are appended as they stand, so the closing slash has to stay.
const std::string kSamples = std::string(PR_SOURCE_DIR) + "/tools/content-server/samples/";

TEST(PromoSamples, TheShippedSettingsNameSamplesTheGameReads) {
    ContentSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ReadToml(Slurp(std::string(PR_SOURCE_DIR) + "/data/settings.toml"), error));
    // ReadToml can return true and still leave messages, as the next test shows, so the text is
    // checked apart from the result.
    EXPECT_EQ(error, "");
    const ContentSettings defaults;
    const WebLimits limits = PromoDocuments::PictureLimits();
    for (size_t n = 0; n < settings.promoLists.size(); ++n) {
        SCOPED_TRACE("list " + std::to_string(n + 1));
        const ContentSettings::PromoList& list = settings.promoLists[n];
        // The icon paths exist twice, in settings.toml and as built-in values; changing only one
        // of them fails here.
        EXPECT_EQ(list.icons, defaults.promoLists[n].icons) << "the settings file and the defaults agree";
        auto links = PromoDocuments::ReadLinks(Slurp(kSamples + list.linksDocument));
        // ASSERT, because the result is dereferenced next; the lists after a failing one are then
        // not looked at.
        ASSERT_TRUE(links);
        for (const std::string& link : links->Gameurl)
            EXPECT_FALSE(link.empty());
        auto names = PromoDocuments::ReadNames(Slurp(kSamples + list.namesDocument));
        ASSERT_TRUE(names);
        for (size_t k = 0; k < 4; ++k)
            EXPECT_FALSE(names->GameName[k].empty() || names->GameDesc[k].empty()) << "slot " << k + 1;
        auto panel = PromoDocuments::ReadPanel(Slurp(kSamples + list.panelDocument));
        ASSERT_TRUE(panel);
        EXPECT_FALSE(panel->FirstGameBundleID.empty() || panel->Gameurl1.empty() || panel->Gameurl2.empty());
        // The two panel pictures join the icons so that one loop holds all of them to the same
        // limits.
        std::vector<std::string> pictures(list.icons.begin(), list.icons.end());
        pictures.push_back(list.firstPicture);
        pictures.push_back(list.secondPicture);
        for (const std::string& picture : pictures) {
            const std::string bytes = Slurp(kSamples + picture);
            DecodedImage image;
            std::string why;
            // The decoder is given only the side and pixel limits, so the file's size needs its
            // own check.
            EXPECT_LE(bytes.size(), limits.maxBodyBytes) << picture;
            EXPECT_TRUE(PngDecoder::Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                           {limits.maxImageSide, limits.maxImagePixelBytes}, image, why))
                << picture << ": " << why;
        }
    }
}

TEST(PromoSamples, ABadContentPathKeepsItsValueWithOneLine) {
    ContentSettings settings;
    std::string error;
    ASSERT_TRUE(settings.ReadToml(R"([content]
ad_flags = 5
[content.promo_list2]
links = "elsewhere/links.json"
icons = ["a.png", 3]
)",
                                  error));
    // Both messages come back joined by a line break, in document order, while the read itself
    // succeeds.
    EXPECT_EQ(error,
              "content.ad_flags is not a text\ncontent.promo_list2.icons must be a list of at most 5 texts");
    EXPECT_EQ(settings.adFlagDocument, ContentSettings().adFlagDocument);
    // Values are taken key by key: the good links path replaces the default, while the bad icons
    // list is dropped whole, "a.png" included.
    EXPECT_EQ(settings.promoLists[1].linksDocument, "elsewhere/links.json");
    EXPECT_EQ(settings.promoLists[1].icons, ContentSettings().promoLists[1].icons);
    EXPECT_FALSE(settings.ReadToml("[content", error)) << "not TOML";
}

} // namespace
