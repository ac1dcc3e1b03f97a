#pragma once
// One of the bike-template menu's choice screens: the levels, the drive types or the bikes. It
// shows one entry at a time (Next, Previous); an entry is open when its saved key (the family
// and its number, "Level2") holds 3, and a closed one is bought with "Coins" at its price, the
// coins and the unlock written in one store transaction. Select saves the entry on display
// under `selectedKey` when it is open and then shows `nextScreen`, or, on the last screen, loads
// the chosen level's scene ("Level" + its number from 1). Select and Unlock stand in one place,
// one at a time; the keyboard focus moves from the one that hides to the one that shows.

#include "platform/engine/GameObject.h"

#include <cstdint>
#include <string>
#include <vector>

class Text;

class TemplateSelection : public Component {
    PR_COMPONENT(TemplateSelection, Component)
public:
    static constexpr int32_t Unlocked = 3;

    std::string family;      // "Level", "DriveType" or "Bike"
    std::string selectedKey; // "SelectedLevel", "SelectedDriveType" or "SelectedBike"
    std::vector<std::string> names;
    std::vector<int32_t> prices; // coins to open each entry; missing: free
    Ref<Text> caption;
    Ref<Text> priceText;
    Ref<Text> coinsText;
    Ref<GameObject> lockedBadge;
    Ref<GameObject> selectButton;
    Ref<GameObject> unlockButton;
    // The screen Select goes on to; none: Select loads the chosen level.
    Ref<GameObject> nextScreen;
    int shown = 0;

    void OnEnable() override;

    void Next();
    void Previous();
    void Select();
    // Buys the entry on display; false when it is open already or the coins do not reach.
    bool Unlock();

    int Count() const { return static_cast<int>(names.size()); }
    bool IsUnlocked(int index) const;
    int32_t Price(int index) const;
    // The scene of a level number (0 for the first): "Level1".
    static std::string LevelScene(int level);

private:
    void Show();
};
