#pragma once
// Where the maker's documents come from: the content host and the address of each document on
// it. Designers set the values (content/); the command line's --content-address replaces the
// host for one run (scripts/play.sh points it at the local content server).

#include <memory>
#include <string>

class ContentSettings {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/Content";

    // Kept by the running engine, like TemplateSettings::Instance.
    static ContentSettings& Instance();
    static void SetInstance(std::shared_ptr<ContentSettings> settings);

    // The host, ending in "/". By default the local content server's usual port: with no
    // server there, a download fails at once and the game goes on with its defaults.
    std::string contentAddress = "http://127.0.0.1:8765/";
    // The ad-flag document; the downloader appends the time in seconds to the whole address.
    std::string adFlagDocument = "ad-flags.json?time=";

    std::string AdFlagAddress() const { return contentAddress + adFlagDocument; }
};
