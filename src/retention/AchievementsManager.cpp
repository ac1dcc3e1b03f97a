/*
 * Shows and hides the achievements screen with a click sound, and prepares the shared achievements
 * package. Package sets the saved-key function and loads the list from the path ListFile chooses
 * before handing the package out.
 */
#include "retention/AchievementsManager.h"

#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "platform/app/Application.h"
#include "platform/log/Check.h"
#include "platform/sdk/AchievementsSdk.h"

PR_DESCRIBE(AchievementsManager) {
    type.Operation("Open", &AchievementsManager::Open);
    type.Operation("Close", &AchievementsManager::Close);
}

std::filesystem::path AchievementsManager::ListFile() {
    if (std::string data = Application::DataDirectory(); !data.empty())
        return std::filesystem::path(data) / AchievementsSdk::FileName;
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // If the link cannot be read, the folder is empty and the bare file name remains, which
    // resolves against the working directory.
    return (error ? std::filesystem::path() : exe.parent_path()) / AchievementsSdk::FileName;
}

AchievementsSdk& AchievementsManager::Package() {
    AchievementsSdk& package = AchievementsSdk::Shared();
    // A static initialiser runs once, so the key function is set on the first call only, ahead of
    // the first load.
    static const bool keyed = [&] {
        package.SetUnlockedKey([](int32_t id) { return PrefKeys::IsUnlocked(id); });
        return true;
    }();
    (void)keyed;
    // Tested on each call: while the package does not report itself loaded, the file is tried
    // again.
    if (!package.Loaded()) package.LoadFile(ListFile());
    return package;
}

void AchievementsManager::Open() {
    GameObject* s = screen.Get();
    PR_REQUIRE(s, "the achievements manager on '", gameObject->GetName(), "' has no screen to open");
    s->SetActive(true);
    SoundManager::PlayClick();
}

void AchievementsManager::Close() {
    GameObject* s = screen.Get();
    PR_REQUIRE(s, "the achievements manager on '", gameObject->GetName(), "' has no screen to close");
    s->SetActive(false);
    SoundManager::PlayClick();
}
