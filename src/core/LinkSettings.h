#pragma once
// The application's outside links, read-only: the maker's developer id on the store (already
// URL-encoded, spaces as "+") and the address of the privacy policy. Designers set the values
// (content/); the garage's link buttons read them.

#include <array>
#include <memory>
#include <string>

class LinkSettings {
public:
    static constexpr const char* ResourcePath = "KQ_Assets/Links";
    // The store's page of all of the maker's games, before the developer id.
    static constexpr const char* DeveloperPage = "https://play.google.com/store/apps/developer?id=";
    // The store app's page of one game, before its package identifier.
    static constexpr const char* StoreDetails = "market://details?id=";

    // Kept by the running engine, like TemplateSettings::Instance.
    static LinkSettings& Instance();
    static void SetInstance(std::shared_ptr<LinkSettings> links);

    std::string developerId = "Pedal+Rush+Games";
    std::string privacyPolicyLink = "https://pedalrush.example/privacy-policy";
    // The store links of each promotion list's five games until its links document arrives
    // (slot 5 is never in the document: its link is always this one).
    std::array<std::array<std::string, 5>, 2> promoOfflineLinks;
};
