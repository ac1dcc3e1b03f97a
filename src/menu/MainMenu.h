#pragma once
// The bike-template menu's own component. On its start it records the screen's native size once
// per install, fixes the 1280 x 720 design resolution, writes the template's first-run
// defaults (once per install, or again after a wipe) and shows the checkpoint flavour's coin
// balance "Coins". Its buttons show, hide and flip objects, quit, load scenes and open store
// pages.
//
// Two developer keys, only while the saved "Settings.DeveloperKeys" is 1 (off by default): H
// deletes every saved key, both coin balances included, and E adds 10000 "Coins". Neither
// refreshes the coin text.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>

class Text;

class MainMenu : public Component {
    PR_COMPONENT(MainMenu, Component)
public:
    static constexpr int DesignWidth = 1280;
    static constexpr int DesignHeight = 720;
    static constexpr int32_t DeveloperCoins = 10000;

    Ref<Text> totalCoins;
    int32_t startingScore = 0;
    Ref<GameObject> shopWindow; // no operation reads it
    // Read from the saved data when the menu starts.
    bool developerKeys = false;

    void Start() override;
    void Update() override;

    static void SetTrue(GameObject* target);
    static void SetFalse(GameObject* target);
    static void ToggleObject(GameObject* target);
    // The same for a button: the object by name or path, below the menu or active anywhere.
    void SetTrueNamed(const std::string& target);
    void SetFalseNamed(const std::string& target);
    void ToggleObjectNamed(const std::string& target);
    void Exit();
    void LoadLevel(const std::string& name);
    void OpenAPP(const std::string& packageName);
    void OpenDeveloper(const std::string& packageName);

    // The first-run block: the template's defaults, and `startingScore` added to "Coins".
    void WriteFirstRunDefaults();
    // The store links OpenAPP and OpenDeveloper open on this platform.
    static std::string AppLink(const std::string& packageName);
    static std::string DeveloperLink(const std::string& developerId);

private:
    GameObject* Named(const std::string& target) const;
};
