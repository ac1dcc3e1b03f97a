#pragma once
// The achievements screen's locator: one per scene (a second one removes its component), not
// kept across scene loads. It holds the screen's grid of rows and shows or hides the screen.
// It also hands out the game's achievements package, with the game's unlock key and the list
// read from achievements.toml beside the game's settings on first use.

#include "core/Singleton.h"

#include <filesystem>

class AchievementsSdk;

class AchievementsManager : public Singleton<AchievementsManager> {
    PR_COMPONENT(AchievementsManager, Singleton<AchievementsManager>)
public:
    Ref<GameObject> achievementsGrid; // the rows' container
    Ref<GameObject> screen;           // what Open shows and Close hides

    // The package of the running game, ready to use.
    static AchievementsSdk& Package();
    // Where the list is read from: the installed game's data folder, or beside the executable.
    static std::filesystem::path ListFile();

    void Open();
    void Close();
};
