#pragma once
// Where the maker's documents come from: the content host and the address of each document on
// it. Designers set the values (content/); the `[content]` table of the settings file may
// replace the paths, and the command line's --content-address replaces the host for one run
// (scripts/play.sh points it at the local content server).

#include <array>
#include <memory>
#include <string>
#include <string_view>

class ContentSettings {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/Content";
    static constexpr int PromoLists = 2;
    static constexpr int PromoSlots = 5;

    // One promotion list's documents and pictures, as paths on the content host.
    struct PromoList {
        std::string linksDocument;
        std::string namesDocument;
        std::array<std::string, PromoSlots> icons;
        // The house panel of the list: its document and the pictures of its two games.
        std::string panelDocument;
        std::string firstPicture;
        std::string secondPicture;
    };

    // Kept by the running engine, like TemplateSettings::Instance.
    static ContentSettings& Instance();
    static void SetInstance(std::shared_ptr<ContentSettings> settings);

    // The host, ending in "/". By default the local content server's usual port: with no
    // server there, a download fails at once and the game goes on with its defaults.
    std::string contentAddress = "http://127.0.0.1:8765/";
    // The ad-flag document; the downloader appends the time in seconds to the whole address.
    std::string adFlagDocument = "ad-flags.json?time=";
    // The sample layout of tools/content-server/samples/promo.
    std::array<PromoList, PromoLists> promoLists = {MakeList(1), MakeList(2)};

    std::string AdFlagAddress() const { return contentAddress + adFlagDocument; }
    // A path on the content host as a whole address.
    std::string Address(const std::string& path) const { return contentAddress + path; }

    // Reads the paths of the `[content]` table of a settings file's text over these values:
    //   [content]
    //   ad_flags = "ad-flags.json?time="
    //   [content.promo_list1]   links = "...", names = "...", icons = ["...", ...] (five at most),
    //                           panel = "...", first_picture = "...", second_picture = "..."
    // A value of the wrong type is reported in `error` (one line each) and keeps its value;
    // false when the text is not TOML at all (nothing changes then).
    bool ReadToml(std::string_view text, std::string& error);

private:
    static PromoList MakeList(int n);
};
